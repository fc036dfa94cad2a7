// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

class QJsonObject;

// One purchase of the account; its identity is `id`, made when the reply is read.
struct PurchaseRecord {
    QUuid id;
    qint64 credits = 0;
    qint64 amountCents = 0;
    QString status;
    std::optional<QDateTime> date; // when it was paid, else when it was created
    QString packID;

    // Every element gives a record, with defaults for what it lacks.
    [[nodiscard]] static PurchaseRecord depuisJSON(const QJsonObject& objet);
};
