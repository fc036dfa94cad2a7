// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/Protocols/LecteurPropfind.h"

#include "Sending/Protocols/TransfertHTTP.h"
#include "platform/XML/XMLDocument.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

QString cheminDeLaReference(const QString& texte)
{
    const QUrl url(texte);
    if (url.isValid())
        return url.path(QUrl::FullyDecoded);
    return QUrl::fromPercentEncoding(texte.toUtf8());
}

// The properties of one response, from every element below it; a later one wins.
void lireLaReponse(const XMLElement& element, LecteurPropfind::Entree& entree)
{
    for (const XMLElement& enfant : element.elementsEnfants()) {
        const QString nom = enfant.nomLocal();
        if (nom == u"href"_s)
            entree.chemin = cheminDeLaReference(enfant.valeurTexte().trimmed());
        else if (nom == u"getcontentlength"_s)
            entree.taille = entierDecimal(enfant.valeurTexte().trimmed().toUtf8());
        else
            lireLaReponse(enfant, entree);
    }
}

void parcourir(const XMLElement& element, QList<LecteurPropfind::Entree>& entrees)
{
    if (element.nomLocal() == u"response"_s) {
        LecteurPropfind::Entree entree;
        lireLaReponse(element, entree);
        entrees.append(entree);
        return;
    }
    for (const XMLElement& enfant : element.elementsEnfants())
        parcourir(enfant, entrees);
}

} // namespace

LecteurPropfind::LecteurPropfind(const QByteArray& donnees)
{
    const XMLDocument document = XMLDocument::lireCeQuiSeLit(donnees);
    if (const std::optional<XMLElement> racine = document.racine())
        parcourir(*racine, entrees);
}
