// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>

#include <optional>

// The reply to one analysis or translation.
struct TravailDuService {
    QJsonObject fields; // handed to the run as it came
    qint64 creditsCharged = 1;
    qint64 credits = 0; // the balance after the charge

    // None without a "fields" object.
    [[nodiscard]] static std::optional<TravailDuService> depuisJSON(const QJsonObject& objet);
};
