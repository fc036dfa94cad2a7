// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// A settings item sent to the account.
struct ReglageEnvoye {
    QString cle;
    std::optional<QJsonObject> valeur; // none for a deleted server
    QDateTime modifieLe;

    // {"key", "value" (null without a value), "updatedAt" in UTC with milliseconds}.
    [[nodiscard]] QJsonObject versJSON() const;
};
