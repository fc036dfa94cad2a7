// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Erreurs/ErreurSysteme.h"
#include "platform/XML/ErreurXML.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class XMLDocument;
class XMLElement;

// Everything about .xmp sidecar files: the records of their values, the tolerant reader, the
// writer that creates a sidecar or merges into an existing one (keeping every foreign property
// and a one-time backup), and the text patch of language alternatives inside XMP packets.
//
// The readers and the text functions are pure and may run on several threads at once; the
// writer works on one sidecar per call.
namespace XMPSidecar {

// One language alternative of a text property.
struct Traduction {
    QString langue; // as read from a file: its xml:lang exactly (case and subtags kept)
    QString texte;
    friend bool operator==(const Traduction&, const Traduction&) = default;
};
using Traductions = QList<Traduction>;

// One controlled-vocabulary term of Iptc4xmpExt:AboutCvTerm.
struct TermeCV {
    QString vocabulaire; // Iptc4xmpExt:CvId
    QString uri;         // Iptc4xmpExt:CvTermId
    QString nom;         // Iptc4xmpExt:CvTermName, written as its x-default alternative
    friend bool operator==(const TermeCV&, const TermeCV&) = default;
};

// The values of one sidecar or packet, and the instructions that steer a merge. The empty value
// (every text and collection empty, no date, both flags false) is the default one. Dictionaries
// are keyed by qualified property name ("dc:title").
struct Fields {
    QString title;        // dc:title, x-default
    QString caption;      // dc:description, x-default
    QStringList keywords; // dc:subject
    QString headline;     // photoshop:Headline
    QString location;     // Iptc4xmpCore:Location
    QString city;         // photoshop:City
    QString region;       // photoshop:State
    QString country;      // photoshop:Country
    QString credit;       // photoshop:Credit
    QString source;       // photoshop:Source
    // The eleven simple texts, read and written in this order.
    QString fonctionAuteur;        // photoshop:AuthorsPosition
    QString urlDroits;             // xmpRights:WebStatement
    QString codePays;              // Iptc4xmpCore:CountryCode
    QString genre;                 // Iptc4xmpCore:IntellectualGenre
    QString instructions;          // photoshop:Instructions
    QString reference;             // photoshop:TransmissionReference
    QString redacteur;             // photoshop:CaptionWriter
    QString categorie;             // photoshop:Category
    QString sourceNumerique;       // Iptc4xmpExt:DigitalSourceType
    QString autorisationModele;    // plus:ModelReleaseStatus
    QString autorisationPropriete; // plus:PropertyReleaseStatus
    QString evenement;             // Iptc4xmpExt:Event, x-default
    QStringList personnes;         // Iptc4xmpExt:PersonInImage
    QStringList categoriesSupp;    // photoshop:SupplementalCategories
    // Members of Iptc4xmpCore:CreatorContactInfo.
    QString contactEmail;        // Iptc4xmpCore:CiEmailWork
    QString contactSite;         // Iptc4xmpCore:CiUrlWork
    QString contactTelephone;    // Iptc4xmpCore:CiTelWork
    QString creator;             // first entry of dc:creator
    QStringList auteursSuivants; // its further entries, in order
    // Per property (dc:title, dc:description, dc:rights, xmpRights:UsageTerms,
    // Iptc4xmpExt:Event): the language alternatives other than x-default.
    QMap<QString, Traductions> autresLangues;
    // Per property (dc:title, dc:description): the application's own per-language texts, merged
    // into the alternatives when written.
    QMap<QString, Traductions> entrees;
    // Language tags whose title was set explicitly (not derived from a caption): always written.
    QSet<QString> titresChoisis;
    // Per property: lower-case language tags whose alternatives are to be removed.
    QMap<QString, QSet<QString>> entreesRetirees;
    QString rights;                       // dc:rights, x-default
    QString usageTerms;                   // xmpRights:UsageTerms, x-default
    bool editorialOnly = false;           // carried, never written into sidecars
    std::optional<QDateTime> dateCreated; // photoshop:DateCreated, local wall-clock time
    QString payload;                      // pv:Fields
    QString langues;                      // pv:Langues
    // Texts the application itself wrote earlier: an existing title or headline equal to one of
    // them may be overwritten.
    QSet<QString> titresANous;
    // The x-default title was chosen explicitly and overwrites any existing title.
    bool titreChoisi = false;
    QString nomOrigine;               // xmpMM:PreservedFileName, never replaced once present
    QList<TermeCV> termesMediaTopics; // Iptc4xmpExt:AboutCvTerm
    // Per property: remove it when its current value in the file is one of these texts.
    QMap<QString, QSet<QString>> retirerSiEgal;

    friend bool operator==(const Fields&, const Fields&) = default;
};

// What the reader finds in a sidecar.
struct Contents {
    QString title;
    QString caption;
    QStringList keywords;
    QString headline;
    QString location;
    QString creator;
    QString city;
    QString region;
    QString country;
    QString credit;
    QString source;
    QString rights;
    QString usageTerms;
    QString nomOrigine;
    // photoshop:DateCreated, else exif:DateTimeOriginal: the raw text, not parsed.
    QString dateCreated;
    // Only the simple texts, the two simple lists, evenement and the contact members are filled.
    Fields simples;
    std::optional<QString> payload; // pv:Fields, absent when empty
    std::optional<QString> langues; // pv:Langues, absent when empty
    // Under dc:title and dc:description: their non-empty alternatives other than x-default.
    QMap<QString, Traductions> traductions;

    friend bool operator==(const Contents&, const Contents&) = default;
};

// Why a sidecar could not be written. The writer throws it; nothing is left half-written.
class SidecarError {
public:
    enum class Cas : std::uint8_t {
        unreadable, // the existing sidecar has no description node; it was not touched
        malforme,   // the existing sidecar does not parse (erreurXML()); it was not touched
        fichier,    // reading the existing sidecar or writing the new one failed (erreurSysteme())
    };

    static SidecarError unreadable() { return SidecarError(Cas::unreadable); }
    static SidecarError malforme(const ErreurXML& erreur);
    static SidecarError fichier(const ErreurSysteme& erreur);

    [[nodiscard]] Cas cas() const { return cas_; }
    [[nodiscard]] const ErreurXML& erreurXML() const { return erreurXML_; }
    [[nodiscard]] const ErreurSysteme& erreurSysteme() const { return erreurSysteme_; }

    // The reason shown to the user: "le fichier .xmp existant n'a pas pu être lu — il n'a pas
    // été modifié" translated, the parser's own description, or messagePourErreur's text.
    [[nodiscard]] QString description() const;

    friend bool operator==(const SidecarError&, const SidecarError&) = default;

private:
    explicit SidecarError(Cas cas) : cas_(cas) {}

    Cas cas_;
    ErreurXML erreurXML_;
    ErreurSysteme erreurSysteme_;
};

// Qualified names of the properties written and read here.
namespace Nom {
inline const QString titre = QStringLiteral("dc:title");
inline const QString description = QStringLiteral("dc:description");
inline const QString droits = QStringLiteral("dc:rights");
inline const QString conditions = QStringLiteral("xmpRights:UsageTerms");
inline const QString evenement = QStringLiteral("Iptc4xmpExt:Event");
} // namespace Nom

// --- Reading ---

// The contents of the sidecar at this path; none when it does not exist, cannot be read, does
// not parse, has no description node or holds nothing the application uses.
[[nodiscard]] std::optional<Contents> lire(const QString& chemin);
// The language alternatives of a property (such as "dc:title") other than x-default, from the
// first description whose property holds an rdf:Alt; empty when there is none.
[[nodiscard]] Traductions traductions(const QString& nom, const XMLDocument& document);

// --- Writing ---

// Writes the values into the sidecar at this path: creates it when nothing is there (answers
// false), else merges into it (answers true), keeping everything the application does not write
// and, the first time, a copy of the file as it was beside it (cheminDeSauvegarde()). The sidecar is
// replaced atomically. Throws SidecarError.
bool ecrire(const Fields& champs, const QString& chemin);
// The path of the one-time backup: the sidecar's path followed by ".avant-pictavo".
[[nodiscard]] QString cheminDeSauvegarde(const QString& chemin);
// A new sidecar document holding the values.
[[nodiscard]] XMLDocument nouveauDocument(const Fields& champs);
// Adds the values to an rdf:Description element, after what it holds.
void ecrireChamps(const Fields& champs, XMLElement& description);
// The bytes of a sidecar document: indented, every carriage return as "&#xD;".
[[nodiscard]] QByteArray serialiser(const XMLDocument& document);
// The per-language entries to write: all of them when one is in a language other than English
// and French, else all of them only when the property already has alternatives, else none.
[[nodiscard]] Traductions alternativesRetenues(const Traductions& entrees, const Traductions& existantes);
// The alternatives with the new per-language entries applied: an entry updates the alternatives
// of the same language (equal tags, or tags of the same metadata language) that matter, or is
// appended.
[[nodiscard]] Traductions fusionnerTraductions(const Traductions& alternatives, const Traductions& entrees);
// The text followed by the existing texts after the first, less blank ones and those equal to
// the text ignoring case and diacritics.
[[nodiscard]] QStringList premierPuisExistants(const QString& texte, const QStringList& existants);

// --- Patch of the text of an XMP packet ---

// The text with the first <nom>...</nom> element's rdf:Alt rebuilt: its x-default item as it was,
// then one item per alternative. None when the property is not found in that plain form.
[[nodiscard]] std::optional<QString> remplacerAlternatives(
    const QString& nom, const Traductions& alternatives, const QString& texte);
// The text normalised, then escaped for an XML element or a double-quoted attribute value.
[[nodiscard]] QString echapperXML(const QString& texte);
// The text in precomposed form, without the characters XML 1.0 forbids, trimmed.
[[nodiscard]] QString normaliser(const QString& texte);

} // namespace XMPSidecar
