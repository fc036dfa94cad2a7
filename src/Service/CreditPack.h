// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

class QJsonObject;

// A pack of credits on sale; its identity is `id`.
struct CreditPack {
    QString id;
    qint64 credits = 0;
    qint64 amountCents = 0;
    QString secours; // the price label written by the service
    std::optional<qint64> remiseCents;
    qint64 remisePourcentage = 0;

    // None without an "id" text or a "credits" integer.
    [[nodiscard]] static std::optional<CreditPack> depuisJSON(const QJsonObject& objet);

    friend bool operator==(const CreditPack&, const CreditPack&) = default;
};
