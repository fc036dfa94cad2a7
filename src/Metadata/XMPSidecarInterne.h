// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Metadata/XMPSidecar.h"
#include "platform/XML/XMLElement.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <initializer_list>
#include <optional>

// What the reader, the writer and the merge of XMPSidecar share.
namespace XMPSidecar::Interne {

// Qualified names, besides the five of XMPSidecar::Nom.
namespace Noms {
using namespace XMPSidecar::Nom;
inline const QString sujets = QStringLiteral("dc:subject");
inline const QString createurs = QStringLiteral("dc:creator");
inline const QString titreCourt = QStringLiteral("photoshop:Headline");
inline const QString lieu = QStringLiteral("Iptc4xmpCore:Location");
inline const QString ville = QStringLiteral("photoshop:City");
inline const QString region = QStringLiteral("photoshop:State");
inline const QString pays = QStringLiteral("photoshop:Country");
inline const QString credit = QStringLiteral("photoshop:Credit");
inline const QString source = QStringLiteral("photoshop:Source");
inline const QString nomOrigine = QStringLiteral("xmpMM:PreservedFileName");
inline const QString dateCreation = QStringLiteral("photoshop:DateCreated");
inline const QString datePriseDeVue = QStringLiteral("exif:DateTimeOriginal");
inline const QString marque = QStringLiteral("xmpRights:Marked");
inline const QString personnes = QStringLiteral("Iptc4xmpExt:PersonInImage");
inline const QString categoriesSupp = QStringLiteral("photoshop:SupplementalCategories");
inline const QString contact = QStringLiteral("Iptc4xmpCore:CreatorContactInfo");
inline const QString courriel = QStringLiteral("Iptc4xmpCore:CiEmailWork");
inline const QString site = QStringLiteral("Iptc4xmpCore:CiUrlWork");
inline const QString telephone = QStringLiteral("Iptc4xmpCore:CiTelWork");
inline const QString termes = QStringLiteral("Iptc4xmpExt:AboutCvTerm");
inline const QString vocabulaire = QStringLiteral("Iptc4xmpExt:CvId");
inline const QString terme = QStringLiteral("Iptc4xmpExt:CvTermId");
inline const QString nomDuTerme = QStringLiteral("Iptc4xmpExt:CvTermName");
inline const QString payload = QStringLiteral("pv:Fields");
inline const QString langues = QStringLiteral("pv:Langues");
inline const QString langue = QStringLiteral("xml:lang");
} // namespace Noms

inline const QString xDefault = QStringLiteral("x-default");
inline const QString uriIptc4xmpExt = QStringLiteral("http://iptc.org/std/Iptc4xmpExt/2008-02-29/");

// A text field of Fields and its property.
struct ChampTexte {
    const QString& nom;
    QString Fields::*champ;
};
// A list field of Fields and its property.
struct ChampListe {
    const QString& nom;
    QStringList Fields::*champ;
};
// The eleven simple texts, in the order both the reader and the writer use.
const std::array<ChampTexte, 11>& textesSimples();
// Iptc4xmpExt:PersonInImage and photoshop:SupplementalCategories.
const std::array<ChampListe, 2>& listesSimples();
// The three members of the creator's contact structure, in writing order.
const std::array<ChampTexte, 3>& membresDuContact();

// The description nodes of a document, in document order: the rdf:Description elements, or else
// every element whose qualified name ends with "Description".
[[nodiscard]] QList<XMLElement> descriptions(const XMLDocument& document);
// The first element child with exactly this qualified name or with its local name.
[[nodiscard]] std::optional<XMLElement> enfantParNom(const XMLElement& parent, const QString& nom);
// The first element child whose local name is one of these.
[[nodiscard]] std::optional<XMLElement> premierEnfantLocal(
    const XMLElement& parent, std::initializer_list<QStringView> nomsLocaux);
// The xml:lang of an rdf:li, else its first attribute with local name "lang", else empty.
[[nodiscard]] QString langueDe(const XMLElement& item);

// The first non-empty text of the property over the descriptions (attribute form, x-default or
// first item of an rdf:Alt or rdf:Seq, or the element's trimmed text).
[[nodiscard]] QString texte(const QList<XMLElement>& descriptions, const QString& nom);
// The first non-empty list of the property (items of its rdf:Bag, rdf:Seq or rdf:Alt, empty
// items dropped).
[[nodiscard]] QStringList liste(const QList<XMLElement>& descriptions, const QString& nom);
// The alternatives other than x-default of the first description whose property holds an rdf:Alt.
[[nodiscard]] Traductions alternatives(const QList<XMLElement>& descriptions, const QString& nom);

// Equal tags after lower-casing, or tags of the same metadata language.
[[nodiscard]] bool memeLangue(const QString& a, const QString& b);

// ecrireChamps() into `description`, where the creator's contact and the subject terms are
// edited in the first of `toutes` (the document's descriptions) that holds them.
void ecrireChampsDans(const Fields& champs, XMLElement& description, const QList<XMLElement>& toutes);
// Declares on the element each namespace the writer uses whose prefix is not bound there.
void declarerEspaces(XMLElement& element);
// Replaces the file at this path by these bytes, atomically. Throws SidecarError.
void ecrireAtomiquement(const QString& chemin, const QByteArray& octets);
// The merge into the existing sidecar at this path. Throws SidecarError.
void fusionner(const Fields& champs, const QString& chemin);

} // namespace XMPSidecar::Interne
