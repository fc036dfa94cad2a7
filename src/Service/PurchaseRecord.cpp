// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/PurchaseRecord.h"

#include "Service/DateDuService.h"
#include "Service/LectureDeReponse.h"

PurchaseRecord PurchaseRecord::depuisJSON(const QJsonObject& objet)
{
    using namespace LectureDeReponse;
    // The date comes from "paid_at" when it holds a text, else from "created_at": a text that is
    // not a date gives none, without trying the other key.
    auto texteDeLaDate = texte(objet, u"paid_at");
    if (!texteDeLaDate)
        texteDeLaDate = texte(objet, u"created_at");
    return PurchaseRecord{QUuid::createUuid(), entier(objet, u"credits").value_or(0),
        entier(objet, u"amount_cents").value_or(0), texte(objet, u"status").value_or(QString()),
        texteDeLaDate ? lireDateDuService(*texteDeLaDate) : std::nullopt, texte(objet, u"pack_id").value_or(QString())};
}
