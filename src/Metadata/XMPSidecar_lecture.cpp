// SPDX-License-Identifier: GPL-3.0-or-later
// Reading sidecars: the description nodes and the text, list, alternatives and contact readers.
#include "Metadata/XMPSidecar.h"
#include "Metadata/XMPSidecarInterne.h"

#include "Models/Vocabulaires/MetadataLanguage.h"
#include "platform/XML/XMLDocument.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <vector>

using namespace Qt::StringLiterals;

namespace XMPSidecar::Interne {

// Reads sidecars and supplies the lookups that the merge also uses to see what a file holds. lire
// parses the file, collects its description nodes and asks them for one property after another;
// for texts and lists the first description with a non-empty value wins, whereas contact members
// take the last one. Names match with or without their prefix. The property tables drive reading,
// writing and merging alike, so an entry added to one of them takes part in all three.
const std::array<ChampTexte, 11>& textesSimples()
{
    static const std::array<ChampTexte, 11> table{{
        {u"photoshop:AuthorsPosition"_s, &Fields::fonctionAuteur},
        {u"xmpRights:WebStatement"_s, &Fields::urlDroits},
        {u"Iptc4xmpCore:CountryCode"_s, &Fields::codePays},
        {u"Iptc4xmpCore:IntellectualGenre"_s, &Fields::genre},
        {u"photoshop:Instructions"_s, &Fields::instructions},
        {u"photoshop:TransmissionReference"_s, &Fields::reference},
        {u"photoshop:CaptionWriter"_s, &Fields::redacteur},
        {u"photoshop:Category"_s, &Fields::categorie},
        {u"Iptc4xmpExt:DigitalSourceType"_s, &Fields::sourceNumerique},
        {u"plus:ModelReleaseStatus"_s, &Fields::autorisationModele},
        {u"plus:PropertyReleaseStatus"_s, &Fields::autorisationPropriete},
    }};
    return table;
}

const std::array<ChampListe, 2>& listesSimples()
{
    static const std::array<ChampListe, 2> table{{
        {Noms::personnes, &Fields::personnes},
        {Noms::categoriesSupp, &Fields::categoriesSupp},
    }};
    return table;
}

// Kept apart from textesSimples because these members live inside the contact structure, not
// directly on a description.
const std::array<ChampTexte, 3>& membresDuContact()
{
    static const std::array<ChampTexte, 3> table{{
        {Noms::courriel, &Fields::contactEmail},
        {Noms::site, &Fields::contactSite},
        {Noms::telephone, &Fields::contactTelephone},
    }};
    return table;
}

QList<XMLElement> descriptions(const XMLDocument& document)
{
    const std::optional<XMLElement> racine = document.racine();
    if (!racine)
        return {};
    QList<XMLElement> trouvees;
    // A query that fails counts as one that finds nothing, which leads to the walk below.
    for (const XMLNode& noeud : racine->noeudsPourXPath(u"//rdf:Description"_s).value_or(QList<XMLNode>())) {
        if (const std::optional<XMLElement> element = noeud.commeElement())
            trouvees.append(*element);
    }
    if (!trouvees.isEmpty())
        return trouvees;
    // Descriptions written with another prefix: a walk in document order, without recursion.
    std::vector<XMLElement> aVisiter{*racine};
    while (!aVisiter.empty()) {
        const XMLElement element = aVisiter.back();
        aVisiter.pop_back();
        // The suffix test accepts any prefix or none. Case counts, so a name ending in
        // "description" does not match.
        if (element.nom().endsWith(u"Description"))
            trouvees.append(element);
        const QList<XMLElement> enfants = element.elementsEnfants();
        // Children are pushed last to first so that the first is popped next. For a root with
        // children A and B, A and all its descendants are visited before B, and the order matters
        // because the lookups favour earlier descriptions.
        aVisiter.insert(aVisiter.end(), enfants.crbegin(), enfants.crend());
    }
    return trouvees;
}

// Returns the first child in document order that matches by full name or by local name; a full
// match further on is not preferred. For "dc:title" the local name is "title".
std::optional<XMLElement> enfantParNom(const XMLElement& parent, const QString& nom)
{
    const QStringList morceaux = nom.split(u':', Qt::SkipEmptyParts);
    const QString local = morceaux.isEmpty() ? nom : morceaux.last();
    for (const XMLElement& enfant : parent.elementsEnfants()) {
        if (enfant.nom() == nom || enfant.nomLocal() == local)
            return enfant;
    }
    return std::nullopt;
}

// Document order decides, not the order of the names: asked for Alt and Seq, a parent whose Seq
// comes before its Alt gives the Seq.
std::optional<XMLElement> premierEnfantLocal(const XMLElement& parent, std::initializer_list<QStringView> nomsLocaux)
{
    for (const XMLElement& enfant : parent.elementsEnfants()) {
        const QString local = enfant.nomLocal();
        for (QStringView voulu : nomsLocaux) {
            if (local == voulu)
                return enfant;
        }
    }
    return std::nullopt;
}

// An empty result means that the item has no language tag; alternatives() leaves such items out.
QString langueDe(const XMLElement& item)
{
    if (std::optional<QString> langue = item.attribut(Noms::langue))
        return *langue;
    for (const XMLElement::Attribut& attribut : item.attributs()) {
        if (attribut.nomLocal() == u"lang")
            return attribut.valeur;
    }
    return {};
}

namespace {
// Tries a non-empty attribute, then the items of an Alt or Seq, then the property's own text.
// Among items fr "Pont" and x-default "Bridge" the answer is "Bridge"; without an x-default it is
// the first item. Only the property's own text is trimmed.
QString texteDansUne(const XMLElement& description, const QString& nom)
{
    if (const std::optional<QString> attribut = description.attribut(nom); attribut && !attribut->isEmpty())
        return *attribut;
    const std::optional<XMLElement> propriete = enfantParNom(description, nom);
    if (!propriete)
        return {};
    if (const std::optional<XMLElement> conteneur = premierEnfantLocal(*propriete, {u"Alt", u"Seq"})) {
        const QList<XMLElement> items = conteneur->elementsEnfants();
        if (!items.isEmpty()) {
            XMLElement choisi = items.first();
            for (const XMLElement& item : items) {
                if (langueDe(item) == xDefault) {
                    choisi = item;
                    break;
                }
            }
            // An empty choice does not end the search; it falls through to the property's own
            // text.
            if (QString valeur = choisi.valeurTexte(); !valeur.isEmpty())
                return valeur;
        }
    }
    return propriete->valeurTexte().trimmed();
}

// Only containers count: a property written as an attribute or as plain text gives an empty list.
// Empty items are dropped, so the first value is the first non-empty one.
QStringList listeDansUne(const XMLElement& description, const QString& nom)
{
    const std::optional<XMLElement> propriete = enfantParNom(description, nom);
    if (!propriete)
        return {};
    const std::optional<XMLElement> conteneur = premierEnfantLocal(*propriete, {u"Bag", u"Seq", u"Alt"});
    if (!conteneur)
        return {};
    QStringList valeurs;
    for (const XMLElement& item : conteneur->elementsEnfants()) {
        if (QString valeur = item.valeurTexte(); !valeur.isEmpty())
            valeurs.append(valeur);
    }
    return valeurs;
}

// The contact members, where the last description that holds one wins.
void lireContact(const QList<XMLElement>& descriptions, Fields& simples)
{
    // Members add up across descriptions, and only a non-empty value replaces an earlier one. If
    // the first holds an e-mail and a telephone and the second only another e-mail, the result is
    // the second e-mail with the first telephone.
    for (const XMLElement& description : descriptions) {
        const std::optional<XMLElement> structure = enfantParNom(description, Noms::contact);
        if (!structure)
            continue;
        const XMLElement conteneur = premierEnfantLocal(*structure, {u"Description"}).value_or(*structure);
        for (const ChampTexte& membre : membresDuContact()) {
            QString valeur;
            if (const std::optional<QString> attribut = conteneur.attribut(membre.nom))
                valeur = *attribut;
            else if (const std::optional<XMLElement> element = enfantParNom(conteneur, membre.nom))
                valeur = element->valeurTexte();
            if (!valeur.isEmpty())
                simples.*membre.champ = valeur;
        }
    }
}

// Makes an optional either absent or non-empty, which lets estVide test payload and langues for
// presence alone.
std::optional<QString> siNonVide(const QString& texte)
{
    return texte.isEmpty() ? std::nullopt : std::optional<QString>(texte);
}

// Entries of the two tables are covered by themselves; another field counts only if it is named
// here. nomOrigine is not counted.
bool estVide(const Contents& c)
{
    const Fields& s = c.simples;
    const bool textesVides = std::ranges::all_of(
        std::initializer_list<const QString*>{&c.title, &c.caption, &c.headline, &c.location, &c.creator, &c.city,
            &c.region, &c.country, &c.credit, &c.usageTerms, &c.source, &c.rights, &c.dateCreated, &s.evenement,
            &s.contactEmail, &s.contactSite, &s.contactTelephone},
        [](const QString* t) { return t->isEmpty(); });
    const bool simplesVides = std::ranges::all_of(textesSimples(), [&](const ChampTexte& t) {
        return (s.*t.champ).isEmpty();
    }) && std::ranges::all_of(listesSimples(), [&](const ChampListe& l) { return (s.*l.champ).isEmpty(); });
    const bool traductionsVides
        = std::ranges::all_of(c.traductions, [](const Traductions& liste) { return liste.isEmpty(); });
    return textesVides && simplesVides && traductionsVides && c.keywords.isEmpty() && !c.payload && !c.langues;
}
} // namespace

QString texte(const QList<XMLElement>& descriptions, const QString& nom)
{
    for (const XMLElement& description : descriptions) {
        if (QString valeur = texteDansUne(description, nom); !valeur.isEmpty())
            return valeur;
    }
    return {};
}

// Lists are not joined across descriptions: the first non-empty one is the whole answer.
QStringList liste(const QList<XMLElement>& descriptions, const QString& nom)
{
    for (const XMLElement& description : descriptions) {
        if (QStringList valeurs = listeDansUne(description, nom); !valeurs.isEmpty())
            return valeurs;
    }
    return {};
}

// The first description with an Alt decides, even when that Alt yields nothing. The x-default is
// left out because the writer takes it as a separate text. Items with an empty text are kept, so a
// caller that does not want them filters them, as lire does.
Traductions alternatives(const QList<XMLElement>& descriptions, const QString& nom)
{
    for (const XMLElement& description : descriptions) {
        const std::optional<XMLElement> propriete = enfantParNom(description, nom);
        const std::optional<XMLElement> alt = propriete ? premierEnfantLocal(*propriete, {u"Alt"}) : std::nullopt;
        if (!alt)
            continue;
        Traductions trouvees;
        for (const XMLElement& item : alt->elementsEnfants()) {
            const QString langue = langueDe(item);
            if (!langue.isEmpty() && langue != xDefault)
                trouvees.append({langue, item.valeurTexte()});
        }
        return trouvees;
    }
    return {};
}

// Comparing the tags first, without case, lets two equal tags match even when depuisCode knows
// neither. Different tags match only if both resolve to the same language.
bool memeLangue(const QString& a, const QString& b)
{
    if (a.toLower() == b.toLower())
        return true;
    const std::optional<LangueDuCode> premiere = depuisCode(a);
    const std::optional<LangueDuCode> seconde = depuisCode(b);
    return premiere && seconde && premiere->langue == seconde->langue;
}

} // namespace XMPSidecar::Interne

namespace XMPSidecar {
using namespace Interne;

Traductions traductions(const QString& nom, const XMLDocument& document)
{
    return alternatives(descriptions(document), nom);
}

// No value stands alike for a file that is missing, cannot be opened, does not parse, has no
// description or holds nothing estVide counts. The merge throws instead when opening or parsing
// fails, or no description is found.
std::optional<Contents> lire(const QString& chemin)
{
    if (!QFileInfo::exists(chemin))
        return std::nullopt;
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto lu = XMLDocument::lire(fichier.readAll());
    const XMLDocument* document = std::get_if<XMLDocument>(&lu);
    if (!document)
        return std::nullopt;
    const QList<XMLElement> d = descriptions(*document);
    if (d.isEmpty())
        return std::nullopt;

    Contents c;
    c.title = texte(d, Noms::titre);
    c.caption = texte(d, Noms::description);
    c.keywords = liste(d, Noms::sujets);
    c.headline = texte(d, Noms::titreCourt);
    c.location = texte(d, Noms::lieu);
    // value(0) gives an empty string when the list is empty, where first() would need a test.
    c.creator = liste(d, Noms::createurs).value(0);
    c.city = texte(d, Noms::ville);
    c.region = texte(d, Noms::region);
    c.country = texte(d, Noms::pays);
    c.credit = texte(d, Noms::credit);
    c.source = texte(d, Noms::source);
    c.nomOrigine = texte(d, Noms::nomOrigine);
    c.rights = texte(d, Noms::droits);
    c.usageTerms = texte(d, Noms::conditions);
    c.dateCreated = texte(d, Noms::dateCreation);
    // The second property is only a fallback: it is read when the creation date is empty or
    // absent.
    if (c.dateCreated.isEmpty())
        c.dateCreated = texte(d, Noms::datePriseDeVue);
    for (const ChampTexte& simple : textesSimples())
        c.simples.*simple.champ = texte(d, simple.nom);
    for (const ChampListe& simple : listesSimples())
        c.simples.*simple.champ = liste(d, simple.nom);
    c.simples.evenement = texte(d, Noms::evenement);
    lireContact(d, c.simples);
    c.payload = siNonVide(texte(d, Noms::payload));
    c.langues = siNonVide(texte(d, Noms::langues));
    for (const QString& nom : {Noms::titre, Noms::description}) {
        // Only names with at least one non-empty translation enter the map, so that blank
        // alternatives do not make the contents look filled.
        Traductions nonVides = alternatives(d, nom);
        nonVides.removeIf([](const Traduction& t) { return t.texte.isEmpty(); });
        if (!nonVides.isEmpty())
            c.traductions.insert(nom, nonVides);
    }
    if (estVide(c))
        return std::nullopt;
    return c;
}

} // namespace XMPSidecar
