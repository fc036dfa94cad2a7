// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/CreditPack.h"

#include "Service/LectureDeReponse.h"

// Reads one pack on sale; a missing price detail does not discard it, while a missing identifier
// or credit count does.
std::optional<CreditPack> CreditPack::depuisJSON(const QJsonObject& objet)
{
    using namespace LectureDeReponse;
    const auto id = texte(objet, u"id");
    const auto credits = entier(objet, u"credits");
    if (!id || !credits)
        return std::nullopt;
    // The discounted amount stays optional, so no discount differs from a discounted price of 0.
    return CreditPack{*id, *credits, entier(objet, u"amountCents").value_or(0),
        texte(objet, u"priceLabel").value_or(QString()), entier(objet, u"discountedAmountCents"),
        entier(objet, u"discountPercent").value_or(0)};
}
