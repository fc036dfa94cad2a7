// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/Offre.h"

#include "Service/LectureDeReponse.h"

#include <QJsonObject>

// Turns the offer reply into packs, facts and notices, and succeeds even on an empty object. A
// pack or a notice that does not read is skipped alone, but one list element that is not an object
// empties its whole list, because objets refuses it.
Offre Offre::depuisJSON(const QJsonObject& objet)
{
    using namespace LectureDeReponse;
    Offre offre;
    for (const QJsonObject& element : objets(objet, u"packs").value_or(QList<QJsonObject>{})) {
        if (auto pack = CreditPack::depuisJSON(element))
            offre.packs.append(std::move(*pack));
    }
    offre.welcomeCredits = entier(objet, u"welcomeCredits").value_or(0);
    offre.googleLogin = booleen(objet, u"googleLogin").value_or(false);
    offre.appleLogin = booleen(objet, u"appleLogin").value_or(false);
    // Handed over as the raw JSON value, without a test of its kind here.
    offre.langues = disponibles(objet.value(u"metadataLanguages"));
    for (const QJsonObject& element : objets(objet, u"avertissements").value_or(QList<QJsonObject>{})) {
        if (auto avertissement = Avertissement::depuisJSON(element))
            offre.avertissements.append(std::move(*avertissement));
    }
    return offre;
}
