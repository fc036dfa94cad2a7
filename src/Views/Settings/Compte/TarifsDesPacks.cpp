// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/Compte/TarifsDesPacks.h"

#include "Models/Formats/Formats.h"
#include "Models/Langues/LangueInterface.h"
#include "Service/CreditPack.h"

using namespace Qt::StringLiterals;

namespace TarifsDesPacks {

// Derives the displayed prices from amounts in cents. The best-price search and the per-photo text
// both divide the effective price by the credits, so a discount can change which pack wins, while
// texteDuPrix stays on the undiscounted amount.
qint64 prixEffectif(const CreditPack& pack)
{
    return pack.remiseCents.value_or(pack.amountCents);
}

QString texteDuPrix(const CreditPack& pack)
{
    return pack.amountCents > 0 ? montantEnEuros(pack.amountCents) : pack.secours;
}

std::optional<QString> meilleurPrix(const QList<CreditPack>& packs)
{
    std::optional<QString> meilleur;
    double prixDuMeilleur = 0;
    for (const CreditPack& pack : packs) {
        // Keeps the division below away from zero and negative credits.
        if (pack.credits <= 0)
            continue;
        const double prix = double(prixEffectif(pack)) / double(pack.credits);
        // Strict, so a tie keeps the earlier pack: 1000 cents for 100 credits, then 2000 for 200,
        // both give 10.
        if (!meilleur || prix < prixDuMeilleur) {
            meilleur = pack.id;
            prixDuMeilleur = prix;
        }
    }
    return meilleur;
}

std::optional<QString> prixParPhoto(const CreditPack& pack)
{
    const qint64 prix = prixEffectif(pack);
    if (pack.credits <= 0 || prix <= 0)
        return std::nullopt;
    // Fractions of a cent are kept: 900 cents over 200 credits passes 4.5.
    return formaterTraduit(u"%@ la photo"_s, {montantEnEurosPrecis(double(prix) / double(pack.credits))});
}

} // namespace TarifsDesPacks
