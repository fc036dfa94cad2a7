// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <optional>

struct CreditPack;

// The prices of the packs as the packs card shows them. Pure functions of the packs.
namespace TarifsDesPacks {

// What the pack costs now: the discounted price when there is one, else the price (euro cents).
[[nodiscard]] qint64 prixEffectif(const CreditPack& pack);

// The price as written on a tile: the price in euros when it is above 0, else the service's label.
[[nodiscard]] QString texteDuPrix(const CreditPack& pack);

// The pack of the lowest price per credit among those with credits above 0; of equal prices, the
// earliest in the list. None when no pack has credits.
[[nodiscard]] std::optional<QString> meilleurPrix(const QList<CreditPack>& packs);

// "%@ la photo" filled with the effective price divided by the credits, in euros with three
// decimals; none unless both are above 0.
[[nodiscard]] std::optional<QString> prixParPhoto(const CreditPack& pack);

} // namespace TarifsDesPacks
