// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class QJsonValue;

// A settings item received from the account.
struct ReglageRecu {
    QString cle;
    std::optional<QJsonObject> valeur;
    QDateTime modifieLe;

    // An item from its JSON object; none when "key" is not a string, "updatedAt" not a date of
    // the service, or "value" neither absent, null nor an object.
    [[nodiscard]] static std::optional<ReglageRecu> depuisJSON(const QJsonObject& objet);

    friend bool operator==(const ReglageRecu&, const ReglageRecu&) = default;
};

// The items of a reply's "items" member (undefined when the reply has none): empty unless it is
// an array made only of objects; the items that do not read are left out.
[[nodiscard]] QList<ReglageRecu> reglagesRecus(const QJsonValue& items);
