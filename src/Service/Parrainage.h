// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QJsonObject;

// The user's own referral code.
struct Parrainage {
    QString code;
    qint64 pourcentage = 20; // the discount the code gives
    qint64 filleuls = 0;     // accounts opened with the code

    // From the reply of the referral request, with defaults for what it lacks.
    [[nodiscard]] static Parrainage depuisJSON(const QJsonObject& objet);

    friend bool operator==(const Parrainage&, const Parrainage&) = default;
};
