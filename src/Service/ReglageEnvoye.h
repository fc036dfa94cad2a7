// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Formats/ObjetJsonOrdonne.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A settings item sent to the account.
struct ReglageEnvoye {
    QString cle;
    std::optional<ObjetJsonOrdonne> valeur; // none for a deleted server; members in their written order
    QDateTime modifieLe;

    // {"key", "value" (null without a value), "updatedAt" in UTC with milliseconds}, in that order.
    [[nodiscard]] ObjetJsonOrdonne versJSON() const;
};
