// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/Protocols/LecteurPropfind.h"

#include "Sending/Protocols/TransfertHTTP.h"
#include "platform/XML/XMLDocument.h"

#include <QUrl>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Turns the body of a WebDAV multi-status reply into entries, then finds one by its path. The
// constructor parses what can be read, checks the nesting depth and walks down to each completed
// response element, whose subtree lireLaReponse reads into an Entree. Its href goes through
// cheminDeLaReference, which keeps the decoded path whether the server sent a full URL or a bare
// path.
QString cheminDeLaReference(const QString& texte)
{
    const QUrl url(texte);
    if (url.isValid())
        return url.path(QUrl::FullyDecoded);
    // A text that QUrl rejects is decoded as it stands, so that its entry still has a path to
    // compare.
    return QUrl::fromPercentEncoding(texte.toUtf8());
}

// The properties of one response, from every element below it; a later one wins.
void lireLaReponse(const XMLElement& reponse, LecteurPropfind::Entree& entree)
{
    std::vector<XMLElement> aVisiter;
    const QList<XMLElement> enfants = reponse.elementsEnfants();
    // Pushed last to first, so that the first child is on top of the stack: document order is what
    // lets a later property win.
    aVisiter.insert(aVisiter.end(), enfants.crbegin(), enfants.crend());
    while (!aVisiter.empty()) {
        const XMLElement element = aVisiter.back();
        aVisiter.pop_back();
        const QString nom = element.nomLocal();
        if (nom == u"href"_s) {
            entree.chemin = cheminDeLaReference(element.valeurTexte().trimmed());
        } else if (nom == u"getcontentlength"_s) {
            entree.taille = entierDecimal(element.valeurTexte().trimmed().toUtf8());
        } else if (nom == u"collection"_s) {
            entree.collection = true;
        } else {
            // Wrappers around the properties are opened here; the three elements matched above are
            // not searched further.
            const QList<XMLElement> dessous = element.elementsEnfants();
            aVisiter.insert(aVisiter.end(), dessous.crbegin(), dessous.crend());
        }
    }
}

} // namespace

LecteurPropfind::LecteurPropfind(const QByteArray& donnees)
{
    const XMLDocument document = XMLDocument::lireCeQuiSeLit(donnees);
    // One more than the maximum is passed: a count stopped at the maximum itself could never
    // exceed it.
    if (document.profondeur(profondeurMaximaleDUneListe + 1) > profondeurMaximaleDUneListe)
        throw reponseIllisible();
    const std::optional<XMLElement> racine = document.racine();
    if (!racine)
        return;
    // A walk in document order, without recursion; an element that a broken-off body left open
    // is not read (but for the root, open whenever the body broke off).
    std::vector<XMLElement> aVisiter{*racine};
    while (!aVisiter.empty()) {
        const XMLElement element = aVisiter.back();
        aVisiter.pop_back();
        if (element != *racine && !document.estAcheve(element))
            continue;
        if (element.nomLocal() == u"response"_s) {
            Entree entree;
            lireLaReponse(element, entree);
            entrees.append(entree);
            // The content of a response is not pushed, so a response nested in another makes no
            // entry of its own.
            continue;
        }
        const QList<XMLElement> enfants = element.elementsEnfants();
        aVisiter.insert(aVisiter.end(), enfants.crbegin(), enfants.crend());
    }
}

std::optional<LecteurPropfind::Entree> LecteurPropfind::entreeDe(const QString& chemin) const
{
    const auto sansBarreFinale = [](QStringView texte) { return texte.endsWith(u'/') ? texte.chopped(1) : texte; };
    for (const Entree& entree : entrees) {
        // One final slash is dropped on each side: "/dav/a/" matches "/dav/a", but "/dav/a//" does
        // not.
        if (sansBarreFinale(entree.chemin) == sansBarreFinale(chemin))
            return entree;
    }
    return std::nullopt;
}
