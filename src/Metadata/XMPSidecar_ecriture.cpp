// SPDX-License-Identifier: GPL-3.0-or-later
// Writing sidecars: the new document, the property writer, the output and the per-language entries.
#include "Metadata/XMPSidecar.h"
#include "Metadata/XMPSidecarInterne.h"

#include "Metadata/EspacePictavo.h"
#include "Metadata/ValeursEcrites.h"
#include "Models/Langues/LangueInterface.h"
#include "platform/XML/XMLDocument.h"

#include <QFileInfo>
#include <QSaveFile>

#include <utility>

using namespace Qt::StringLiterals;

namespace XMPSidecar {
using namespace Interne;

namespace {
// Turns a set of field values into an XMP sidecar on disk. When the path already holds a file, the
// work goes to the merge; otherwise a new document is built, filled, serialised and saved. Both
// ways pass through ecrireChampsDans, which skips empty values and appends elements without
// looking for an older copy, so a caller working on an existing document must first remove the
// properties it replaces. Only the contact structure and the subject terms are searched for and
// edited in place. A failure to save is thrown as a SidecarError.
const QString uriRdf = u"http://www.w3.org/1999/02/22-rdf-syntax-ns#"_s;

// The namespaces the writer declares on a description (rdf is declared on rdf:RDF).
const std::array<std::pair<QString, QString>, 8>& espaces()
{
    static const std::array<std::pair<QString, QString>, 8> table{{
        {u"dc"_s, u"http://purl.org/dc/elements/1.1/"_s},
        {u"photoshop"_s, u"http://ns.adobe.com/photoshop/1.0/"_s},
        {u"xmpRights"_s, u"http://ns.adobe.com/xap/1.0/rights/"_s},
        {u"Iptc4xmpCore"_s, u"http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/"_s},
        {u"Iptc4xmpExt"_s, uriIptc4xmpExt},
        {u"plus"_s, u"http://ns.useplus.org/ldf/xmp/1.0/"_s},
        {u"xmpMM"_s, u"http://ns.adobe.com/xap/1.0/mm/"_s},
        {QString(EspacePictavo::prefixe), QString(EspacePictavo::uri)},
    }};
    return table;
}

// The x-default item goes first, ahead of the translations. `autres` must not hold a second
// x-default; alternatives() sees to that by dropping it on reading. An x-default "Bridge" with fr
// "Pont" gives two items. With nothing to write the Alt would stay empty, so ecrireChampsDans
// tests before calling.
void ecrireAlternatives(XMLElement& parent, const QString& nom, const QString& xDefaultTexte, const Traductions& autres)
{
    XMLElement alt = parent.ajouterElement(nom).ajouterElement(u"rdf:Alt"_s);
    if (!xDefaultTexte.isEmpty())
        alt.ajouterElement(u"rdf:li"_s, xDefaultTexte).definirAttribut(Noms::langue, xDefault);
    for (const Traduction& traduction : autres)
        alt.ajouterElement(u"rdf:li"_s, traduction.texte).definirAttribut(Noms::langue, traduction.langue);
}

void ecrireTableau(XMLElement& parent, const QString& nom, const QString& genre, const QStringList& items)
{
    XMLElement tableau = parent.ajouterElement(nom).ajouterElement(genre);
    for (const QString& item : items)
        tableau.ajouterElement(u"rdf:li"_s, item);
}

// Removes the attribute and every element child that carry this property.
void retirerLaPropriete(XMLElement& conteneur, const QString& nom)
{
    // RDF lets a simple property stand as an attribute or as an element, so both forms go; leaving
    // one would give the value twice once the new one is added.
    conteneur.retirerAttribut(nom);
    const QString local = nom.section(u':', -1);
    const QList<XMLElement> enfants = conteneur.elementsEnfants();
    for (auto it = enfants.crbegin(); it != enfants.crend(); ++it) {
        if (it->nom() == nom || it->nomLocal() == local)
            conteneur.retirer(*it);
    }
}

// The first element child of these descriptions that answers the condition.
template <typename Condition>
std::optional<XMLElement> premierDans(const QList<XMLElement>& descriptions, Condition condition)
{
    for (const XMLElement& description : descriptions) {
        for (const XMLElement& enfant : description.elementsEnfants()) {
            if (condition(enfant))
                return enfant;
        }
    }
    return std::nullopt;
}

// The contact structure is edited where a description already holds it, so that the file never
// holds it twice (XMP readers refuse a property given twice); a new one goes into `description`.
void ecrireContact(const Fields& champs, XMLElement& description, const QList<XMLElement>& toutes)
{
    // Filled members are gathered before anything is touched: with none, no empty structure is
    // created and the file's own contact stays as it is. The pointers stay valid because
    // membresDuContact returns a static table.
    QList<const ChampTexte*> aEcrire;
    for (const ChampTexte& membre : membresDuContact()) {
        if (!(champs.*membre.champ).isEmpty())
            aEcrire.append(&membre);
    }
    if (aEcrire.isEmpty())
        return;
    XMLElement conteneur;
    const QString local = Noms::contact.section(u':', -1);
    if (const std::optional<XMLElement> structure
        = premierDans(toutes, [&](const XMLElement& e) { return e.nom() == Noms::contact || e.nomLocal() == local; })) {
        // Members sit either directly in the structure or in a Description nested in it; the edit
        // must go where they already are.
        conteneur = premierEnfantLocal(*structure, {u"Description"}).value_or(*structure);
    } else {
        conteneur = description.ajouterElement(Noms::contact);
        conteneur.definirAttribut(u"rdf:parseType"_s, u"Resource"_s);
    }
    // Members left empty are not touched: with only contactEmail filled, a site and a telephone
    // already in the file survive.
    for (const ChampTexte* membre : aEcrire) {
        retirerLaPropriete(conteneur, membre->nom);
        conteneur.ajouterElement(membre->nom, champs.*membre->champ);
    }
}

// The vocabularies an item of Iptc4xmpExt:AboutCvTerm names.
QStringList vocabulairesDe(const XMLElement& item)
{
    // An item can carry its vocabulary on itself or on a Description inside it, as an attribute or
    // as a child. Duplicates may come back; the caller only asks whether a vocabulary is among
    // them.
    QStringList trouves;
    QList<XMLElement> lieux{item};
    for (const XMLElement& enfant : item.elementsEnfants()) {
        if (enfant.nomLocal() == u"Description")
            lieux.append(enfant);
    }
    for (const XMLElement& lieu : lieux) {
        if (const std::optional<QString> attribut = lieu.attribut(Noms::vocabulaire))
            trouves.append(*attribut);
        for (const XMLElement& enfant : lieu.elementsEnfants()) {
            if (enfant.nomLocal() == u"CvId")
                trouves.append(enfant.valeurTexte());
        }
    }
    return trouves;
}

// The same for the subject terms.
void ecrireTermes(const Fields& champs, XMLElement& description, const QList<XMLElement>& toutes)
{
    if (champs.termesMediaTopics.isEmpty())
        return;
    // The first term's vocabulary decides which existing items are replaced; items that do not
    // name it stay. A bag with two items of that vocabulary and one of another, given one new
    // term, ends with two items.
    const QString& vocabulaire = champs.termesMediaTopics.first().vocabulaire;
    const std::optional<XMLElement> existant = premierDans(toutes, [](const XMLElement& e) {
        return e.nom() == Noms::termes || (e.nomLocal() == u"AboutCvTerm" && e.uri() == uriIptc4xmpExt);
    });
    std::optional<XMLElement> sac = existant ? premierEnfantLocal(*existant, {u"Bag"}) : std::nullopt;
    if (sac) {
        const QList<XMLElement> items = sac->elementsEnfants();
        for (auto it = items.crbegin(); it != items.crend(); ++it) {
            if (vocabulairesDe(*it).contains(vocabulaire))
                sac->retirer(*it);
        }
    } else {
        sac = description.ajouterElement(Noms::termes).ajouterElement(u"rdf:Bag"_s);
    }
    for (const TermeCV& terme : champs.termesMediaTopics) {
        XMLElement item = sac->ajouterElement(u"rdf:li"_s);
        item.definirAttribut(u"rdf:parseType"_s, u"Resource"_s);
        item.ajouterElement(Noms::vocabulaire, terme.vocabulaire);
        item.ajouterElement(Noms::terme, terme.uri);
        ecrireAlternatives(item, Noms::nomDuTerme, terme.nom, {});
    }
}
} // namespace

SidecarError SidecarError::malforme(const ErreurXML& erreur)
{
    SidecarError e(Cas::malforme);
    e.erreurXML_ = erreur;
    return e;
}

SidecarError SidecarError::fichier(const ErreurSysteme& erreur)
{
    SidecarError e(Cas::fichier);
    e.erreurSysteme_ = erreur;
    return e;
}

QString SidecarError::description() const
{
    switch (cas_) {
    case Cas::unreadable: return traduire(u"le fichier .xmp existant n'a pas pu être lu — il n'a pas été modifié"_s);
    case Cas::malforme: return erreurXML_.description();
    case Cas::fichier: return messagePourErreur(erreurSysteme_);
    }
    return {};
}

void Interne::declarerEspaces(XMLElement& element)
{
    for (const auto& [prefixe, uri] : espaces()) {
        if (!element.espacePourPrefixe(prefixe))
            element.declarerEspace(prefixe, uri);
    }
}

void Interne::ecrireAtomiquement(const QString& chemin, const QByteArray& octets)
{
    // QSaveFile writes to a temporary file and puts it in place of the target at commit, so a
    // failed open or write leaves the previous sidecar as it was. A short write counts as a
    // failure and stops the chain before commit.
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size() || !fichier.commit())
        throw SidecarError::fichier(ErreurSysteme::depuisFichierQt(fichier.error(), fichier.errorString()));
}

QString cheminDeSauvegarde(const QString& chemin)
{
    return chemin + u".avant-pictavo"_s;
}

// Returns true when an existing file was merged into, false when a new one was created.
bool ecrire(const Fields& champs, const QString& chemin)
{
    if (QFileInfo::exists(chemin)) {
        fusionner(champs, chemin);
        return true;
    }
    ecrireAtomiquement(chemin, serialiser(nouveauDocument(champs)));
    return false;
}

XMLDocument nouveauDocument(const Fields& champs)
{
    XMLDocument document = XMLDocument::avecRacine(u"x:xmpmeta"_s);
    XMLElement racine = *document.racine();
    racine.declarerEspace(u"x"_s, u"adobe:ns:meta/"_s);
    racine.definirAttribut(u"x:xmptk"_s, u"Pictavo 1.0"_s);
    XMLElement rdf = racine.ajouterElement(u"rdf:RDF"_s);
    rdf.declarerEspace(u"rdf"_s, uriRdf);
    XMLElement description = rdf.ajouterElement(u"rdf:Description"_s);
    description.definirAttribut(u"rdf:about"_s, QString());
    declarerEspaces(description);

    // A copy, because the entries change: a new file has no existing alternatives, so entries in
    // en and fr alone are dropped and only the x-default text is written.
    Fields ajustes = champs;
    for (const QString& nom : {Noms::titre, Noms::description})
        ajustes.entrees.insert(nom, alternativesRetenues(champs.entrees.value(nom), {}));
    ecrireChamps(ajustes, description);
    return document;
}

void ecrireChamps(const Fields& champs, XMLElement& description)
{
    ecrireChampsDans(champs, description, {description});
}

// `description` receives the new properties; `toutes` is where an existing contact or term bag is
// searched for. The merge asks for the descriptions again after its removals, so that `toutes`
// holds none that went with a removed property.
void Interne::ecrireChampsDans(const Fields& champs, XMLElement& description, const QList<XMLElement>& toutes)
{
    // An empty value means no change, not a deletion: an attribute already there stays. Removing
    // it is up to the caller.
    const auto attribut = [&](const QString& nom, const QString& valeur) {
        if (!valeur.isEmpty())
            description.definirAttribut(nom, valeur);
    };
    attribut(Noms::lieu, champs.location);
    attribut(Noms::ville, champs.city);
    attribut(Noms::region, champs.region);
    attribut(Noms::pays, champs.country);
    attribut(Noms::credit, champs.credit);
    attribut(Noms::source, champs.source);
    attribut(Noms::nomOrigine, champs.nomOrigine);
    for (const ChampTexte& simple : textesSimples())
        attribut(simple.nom, champs.*simple.champ);
    attribut(Noms::titreCourt, champs.headline);
    if (champs.dateCreated)
        attribut(Noms::dateCreation, texteDateXMP(*champs.dateCreated));

    for (const auto& [nom, xDefautTexte] :
        {std::pair{Noms::titre, champs.title}, {Noms::description, champs.caption}}) {
        const Traductions entrees = champs.entrees.value(nom);
        const Traductions autres = champs.autresLangues.value(nom);
        if (!xDefautTexte.isEmpty() || !entrees.isEmpty() || !autres.isEmpty())
            ecrireAlternatives(description, nom, xDefautTexte, fusionnerTraductions(autres, entrees));
    }
    if (!champs.rights.isEmpty())
        ecrireAlternatives(description, Noms::droits, champs.rights, champs.autresLangues.value(Noms::droits));
    if (!champs.usageTerms.isEmpty())
        ecrireAlternatives(
            description, Noms::conditions, champs.usageTerms, champs.autresLangues.value(Noms::conditions));
    // The creator must come first in the sequence, since lire reads the first item back as the
    // creator.
    if (!champs.creator.isEmpty())
        ecrireTableau(description, Noms::createurs, u"rdf:Seq"_s, QStringList{champs.creator} + champs.auteursSuivants);
    if (!champs.keywords.isEmpty())
        ecrireTableau(description, Noms::sujets, u"rdf:Bag"_s, champs.keywords);
    if (!champs.evenement.isEmpty())
        ecrireAlternatives(description, Noms::evenement, champs.evenement, champs.autresLangues.value(Noms::evenement));
    for (const ChampListe& simple : listesSimples()) {
        if (!(champs.*simple.champ).isEmpty())
            ecrireTableau(description, simple.nom, u"rdf:Bag"_s, champs.*simple.champ);
    }
    ecrireContact(champs, description, toutes);
    ecrireTermes(champs, description, toutes);
    if (!champs.payload.isEmpty())
        description.ajouterElement(Noms::payload, champs.payload);
    if (!champs.langues.isEmpty())
        description.ajouterElement(Noms::langues, champs.langues);
}

QByteArray serialiser(const XMLDocument& document)
{
    QByteArray octets = document.octets(XMLDocument::Sortie::indentee);
    // A carriage return written as it is would come back as a line feed.
    if (octets.contains('\r'))
        octets.replace('\r', "&#xD;");
    return octets;
}

// All entries or none. With no alternatives in the file, en and fr alone give an empty list, while
// en, fr and de give all three. Only the bare codes are compared, so en-US counts as another
// language. One existing alternative is enough to keep every entry.
Traductions alternativesRetenues(const Traductions& entrees, const Traductions& existantes)
{
    const bool autreLangue = std::ranges::any_of(entrees, [](const Traduction& entree) {
        const QString langue = entree.langue.toLower();
        return langue != u"en" && langue != u"fr";
    });
    if (autreLangue || !existantes.isEmpty())
        return entrees;
    return {};
}

// Existing items keep their order and tags; only texts change, and an entry in a language not yet
// there goes to the end. Suppose memeLangue takes fr, fr-FR and fr-CA for one language, with the
// texts "Pont", "Pont" and "Passerelle": the entry fr "Le pont" changes the first two and leaves
// the third, which has its own wording.
Traductions fusionnerTraductions(const Traductions& alternatives, const Traductions& entrees)
{
    Traductions resultat = alternatives;
    for (const Traduction& entree : entrees) {
        QList<qsizetype> correspondances;
        for (qsizetype i = 0; i < resultat.size(); ++i) {
            if (memeLangue(resultat[i].langue, entree.langue))
                correspondances.append(i);
        }
        if (correspondances.isEmpty()) {
            resultat.append(entree);
            continue;
        }
        const QString etiquette = entree.langue.toLower();
        const auto premiere = [&](auto&& condition) -> std::optional<qsizetype> {
            for (qsizetype i : correspondances) {
                if (condition(resultat[i]))
                    return i;
            }
            return std::nullopt;
        };
        // The item to compare with is the one with the very same tag, else the first whose
        // normalised text is not empty, else the first match, which exists because correspondances
        // is not empty here.
        const qsizetype reference = premiere([&](const Traduction& t) {
            return t.langue.toLower() == etiquette;
        }).value_or(premiere([](const Traduction& t) {
            return !normaliser(t.texte).isEmpty();
        }).value_or(correspondances.first()));
        // Copied before the loop, which overwrites the reference text itself; comparing with the
        // live text would miss the equal items that come after it.
        const QString texteDeReference = normaliser(resultat[reference].texte);
        for (qsizetype i : correspondances) {
            if (i == reference || normaliser(resultat[i].texte) == texteDeReference)
                resultat[i].texte = entree.texte;
        }
    }
    return resultat;
}

} // namespace XMPSidecar
