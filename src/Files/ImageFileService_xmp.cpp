// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/ImageFileService.h"

#include "Metadata/XMPSidecarInterne.h"
#include "platform/Conteneurs/PaquetXMP.h"
#include "platform/Image/ArbreXMP.h"
#include "platform/Image/SourceDImage.h"
#include "platform/XML/XMLDocument.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace ImageFileService {

namespace {

using Type = BaliseXMP::Type;

// The XMP properties gathered during one walk of the tree.
struct Collected {
    // Kept as raw text until the walk ends, because decoding it also needs langues, which may come
    // later in the tree.
    std::optional<QString> payload;
    std::optional<QString> langues;
    std::optional<QString> headline;
    std::optional<QString> usageTerms;
    std::optional<QString> location;
    // Receives the texts listed by simples(), plus personnes and categoriesSupp.
    XMPSidecar::Fields neufs;
    std::optional<QString> titre;
    std::optional<QString> nomOrigine;
    std::optional<QString> source;
    std::optional<QString> droits;
    std::optional<QString> dateCreee;
    // Keyed by property name. A key is present once its property has been met, even if the list
    // under it is empty.
    QMap<QString, XMPSidecar::Traductions> traductions;
};

using XMPSidecar::Interne::ChampTexte;
namespace Noms = XMPSidecar::Interne::Noms;

// The fifteen simple properties copied into the fields of the same meaning: the eleven simple
// texts of sidecars, the event and the three members of the creator's contact.
const QList<ChampTexte>& simples()
{
    // Built once, at the first call. recueillir and readXMP both go through this table, so a
    // property added to it is gathered and copied without further code.
    static const QList<ChampTexte> table = [] {
        const auto& textes = XMPSidecar::Interne::textesSimples();
        const auto& contact = XMPSidecar::Interne::membresDuContact();
        QList<ChampTexte> liste(textes.cbegin(), textes.cend());
        liste.append({XMPSidecar::Nom::evenement, &XMPSidecar::Fields::evenement});
        liste.append(QList<ChampTexte>(contact.cbegin(), contact.cend()));
        return liste;
    }();
    return table;
}

// For an array this is the first non-blank item; a simple text is returned as it is, even when
// blank. A structure, or an array without usable text, gives nothing.
std::optional<QString> premierTexte(const BaliseXMP& balise)
{
    const QStringList textes = texts(balise);
    return textes.isEmpty() ? std::nullopt : std::optional(textes.first());
}

// Visits a tag, then its children, so a property nested in a structure, such as a member of the
// contact, is found by its prefixed name at any depth. When a name occurs twice, the later value
// generally replaces the earlier one.
void recueillir(const BaliseXMP& balise, Collected& c)
{
    const QString cle = balise.prefixe + u':' + balise.nom;
    for (const ChampTexte& simple : simples()) {
        if (simple.nom == cle) {
            if (const auto texte = premierTexte(balise))
                c.neufs.*simple.champ = *texte;
        }
    }
    if (cle == Noms::personnes)
        c.neufs.personnes = texts(balise);
    else if (cle == Noms::categoriesSupp)
        c.neufs.categoriesSupp = texts(balise);
    else if (cle == XMPSidecar::Nom::titre) {
        // The title is read twice from the same tag: its first text becomes the title itself, and
        // its language alternatives are kept apart.
        c.titre = premierTexte(balise);
        c.traductions[XMPSidecar::Nom::titre] = translations(balise);
    } else if (cle == XMPSidecar::Nom::description)
        c.traductions[XMPSidecar::Nom::description] = translations(balise);
    else if (cle == XMPSidecar::Nom::droits)
        c.droits = premierTexte(balise);
    else if (cle == Noms::source)
        c.source = premierTexte(balise);
    else if (cle == Noms::dateCreation)
        c.dateCreee = premierTexte(balise);
    else if (cle == XMPSidecar::Nom::conditions)
        c.usageTerms = premierTexte(balise);
    else if (cle == Noms::nomOrigine)
        c.nomOrigine = premierTexte(balise);

    // Properties tested only in this block count as simple texts, and an array under the same name
    // is ignored. The usage terms appear in both chains, so they are accepted in either form.
    if (balise.type == Type::texte) {
        if (cle == Noms::payload)
            c.payload = balise.texte;
        else if (cle == Noms::langues)
            c.langues = balise.texte;
        else if (cle == Noms::titreCourt)
            c.headline = balise.texte;
        else if (cle == XMPSidecar::Nom::conditions)
            c.usageTerms = balise.texte;
        else if (cle == Noms::lieu)
            c.location = balise.texte;
    }
    for (const BaliseXMP& element : balise.elements)
        recueillir(element, c);
}

// The alternatives of dc:title and dc:description as the packet orders them, when the packet of
// the file can be found and parsed.
std::optional<QMap<QString, XMPSidecar::Traductions>> alternativesDuPaquet(
    const SourceDImage& source, const QString& chemin)
{
    if (!PaquetXMP::typesGeres().contains(source.type()))
        return std::nullopt;
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Mapping avoids loading a large image just to find its packet. If it fails, the file is read
    // instead. fromRawData does not copy, so octets may be used only while fichier is alive.
    const uchar* carte = fichier.map(0, fichier.size());
    const QByteArray octets
        = carte ? QByteArray::fromRawData(reinterpret_cast<const char*>(carte), fichier.size()) : fichier.readAll();
    const auto plage = PaquetXMP::plage(octets, source.type());
    if (!plage)
        return std::nullopt;
    // A copy of the packet alone: the mapping ends with the file.
    const auto document = XMLDocument::lire(octets.mid(plage->debut, plage->taille()));
    if (!std::holds_alternative<XMLDocument>(document))
        return std::nullopt;
    const auto& lu = std::get<XMLDocument>(document);
    return QMap<QString, XMPSidecar::Traductions>{
        {XMPSidecar::Nom::titre, XMPSidecar::traductions(XMPSidecar::Nom::titre, lu)},
        {XMPSidecar::Nom::description, XMPSidecar::traductions(XMPSidecar::Nom::description, lu)}};
}

void ecrireLesAlternatives(const Collected& c, const SourceDImage& source, const QString& chemin, FileFacts& facts)
{
    // With neither a title nor a description in the tree there is nothing to order, and the file
    // is not opened again.
    if (c.traductions.isEmpty())
        return;
    QMap<QString, XMPSidecar::Traductions> retenues;
    // Once the packet has been parsed its answer is used alone, even where its lists are empty;
    // the tree's lists serve only when it could not be.
    if (auto duPaquet = alternativesDuPaquet(source, chemin)) {
        retenues = *duPaquet;
    } else {
        // The tree may have lost the order and the repeated languages: only a list of at least
        // two entries says enough.
        for (auto [cle, liste] : c.traductions.asKeyValueRange()) {
            if (liste.size() >= 2)
                retenues.insert(cle, liste);
        }
    }
    for (auto [cle, liste] : retenues.asKeyValueRange()) {
        // An empty list is skipped so that it does not erase the alternatives read from the
        // sidecar.
        if (!liste.isEmpty())
            facts.existingTraductions.insert(cle, liste);
    }
}

} // namespace

// A simple text gives a list of one, blank or not; a structure gives nothing; an array gives its
// non-blank simple items in order. Callers can thus treat one value and many alike.
QStringList texts(const BaliseXMP& balise)
{
    if (balise.type == Type::texte)
        return {balise.texte};
    if (balise.type == Type::structure)
        return {};
    QStringList textes;
    for (const BaliseXMP& item : balise.elements) {
        if (item.type == Type::texte && !estBlanc(item.texte))
            textes.append(item.texte);
    }
    return textes;
}

XMPSidecar::Traductions translations(const BaliseXMP& balise)
{
    XMPSidecar::Traductions traductions;
    // Only the items of an array can be alternatives in several languages.
    if (balise.type == Type::texte || balise.type == Type::structure)
        return traductions;
    for (const BaliseXMP& item : balise.elements) {
        // The x-default entry is left out because it marks the fallback text and names no
        // language. Order and repeated languages are kept, and so are blank texts.
        if (item.type != Type::texte || item.langue.isEmpty()
            || item.langue.compare(XMPSidecar::Interne::xDefault, Qt::CaseInsensitive) == 0)
            continue;
        traductions.append({item.langue, item.texte});
    }
    return traductions;
}

// Lays the file's own XMP over facts already filled by the earlier layers, so readFacts calls it
// last. Most non-empty values replace what is there; the usage terms and the date give way to a
// value the sidecar has already set.
void readXMP(const SourceDImage& source, const QString& chemin, FileFacts& facts)
{
    const auto& metadonnees = source.metadonnees();
    if (!metadonnees)
        return;
    // The whole tree is gathered before anything is written, so the result does not depend on the
    // order in which different properties appear.
    Collected c;
    for (const BaliseXMP& propriete : proprietesXMP(*metadonnees))
        recueillir(propriete, c);

    if (c.headline && !c.headline->isEmpty())
        facts.existingHeadline = *c.headline;
    ecrireLesAlternatives(c, source, chemin, facts);
    if (c.location && !c.location->isEmpty())
        facts.existingLocation = *c.location;
    // Fills a gap only: usage terms from the sidecar stay.
    if (c.usageTerms && !c.usageTerms->isEmpty() && facts.existingUsageTerms.isEmpty())
        facts.existingUsageTerms = *c.usageTerms;
    if (c.payload) {
        // A block that decodes replaces the sidecar's along with its flag; one that does not
        // leaves both alone.
        if (auto payload = EditorialPayload::depuisJSON(*c.payload)) {
            const RepriseDesLangues reprise = EditorialPayload::reprendreLangues(std::move(payload), c.langues);
            facts.payload = reprise.payload;
            facts.blocReecritAvant17 = reprise.blocReecritAvant17;
        }
    }
    // The pairs hold references, so the loop reads from c and writes directly into facts.
    const std::pair<const std::optional<QString>&, QString&> textes[]{
        {c.titre, facts.existingTitle},
        {c.nomOrigine, facts.existingNomOrigine},
        {c.source, facts.existingSource},
        {c.droits, facts.existingRights},
    };
    for (const auto& [valeur, champ] : textes) {
        if (valeur && !estBlanc(*valeur))
            champ = *valeur;
    }
    // dateDuFichier is empty here unless the sidecar gave a valid date. An EXIF date leaves it
    // empty, so the XMP creation date replaces that one.
    if (facts.dateDuFichier.isEmpty() && c.dateCreee) {
        if (const auto date = parseXMPDate(*c.dateCreee)) {
            facts.dateTaken = *date;
            facts.dateIsUncertain = false;
            facts.dateDuFichier = *c.dateCreee;
        }
    }
    for (const ChampTexte& simple : simples()) {
        // A blank value never erases what the sidecar or IPTC supplied.
        if (!estBlanc(c.neufs.*simple.champ))
            facts.existants15.*simple.champ = c.neufs.*simple.champ;
    }
    // Lists are replaced whole, not merged with the earlier ones.
    if (!c.neufs.personnes.isEmpty())
        facts.existants15.personnes = c.neufs.personnes;
    if (!c.neufs.categoriesSupp.isEmpty())
        facts.existants15.categoriesSupp = c.neufs.categoriesSupp;
}

} // namespace ImageFileService
