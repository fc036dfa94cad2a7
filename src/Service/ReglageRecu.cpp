// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/ReglageRecu.h"

#include "Service/DateDuService.h"
#include "Service/LectureDeReponse.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

// Turns the items of a settings reply into records. reglagesRecus hands each object to depuisJSON
// and keeps, in order, those that read; one bad item does not discard the rest.
std::optional<ReglageRecu> ReglageRecu::depuisJSON(const QJsonObject& objet)
{
    const auto cle = LectureDeReponse::texte(objet, u"key");
    const auto texteDeLaDate = LectureDeReponse::texte(objet, u"updatedAt");
    if (!cle || !texteDeLaDate)
        return std::nullopt;
    const auto date = lireDateDuService(*texteDeLaDate);
    if (!date)
        return std::nullopt;
    const QJsonValue valeur = objet.value(u"value");
    // Absent and null both give an item without a value, which is kept; a number, a text or an
    // array is refused below.
    if (valeur.isUndefined() || valeur.isNull())
        return ReglageRecu{*cle, std::nullopt, *date};
    if (!valeur.isObject())
        return std::nullopt;
    return ReglageRecu{*cle, valeur.toObject(), *date};
}

QList<ReglageRecu> reglagesRecus(const QJsonValue& items)
{
    // The bare value is wrapped under a key because objets reads by key; an undefined value leaves
    // the key absent.
    const auto objets = LectureDeReponse::objets(QJsonObject{{u"items"_s, items}}, u"items");
    QList<ReglageRecu> liste;
    for (const QJsonObject& objet : objets.value_or(QList<QJsonObject>{})) {
        if (auto reglage = ReglageRecu::depuisJSON(objet))
            liste.append(std::move(*reglage));
    }
    return liste;
}
