// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Langues/FicheDeLangue.h"
#include "Models/Vocabulaires/MetadataLanguage.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <variant>

class Photo;
struct RepriseDesLangues;

// The application's own complete record of the editorial fields of one photo, stored as JSON text
// in the XMP property pv:Fields of every file it writes (and its other-language sheets once more,
// alone, in pv:Langues; see EspacePictavo.h), so that an import restores every field and a later
// write knows what it wrote itself.
//
// A plain value: 45 fields, 24 required (always written) and 21 optional (written only when
// present). An absent optional value differs from an empty one, in equality and in the JSON text.
// The JSON text is compact, with the members of every object sorted by name, "/" unescaped and
// non-ASCII text as UTF-8. Everything here is pure and may run on any thread, except the two
// conversions with a Photo, which run where the photo lives.
struct EditorialPayload {
    // One other-language sheet. Sheets built from a photo leave empty values absent.
    struct FicheDuBloc {
        std::optional<QString> titre;
        std::optional<QString> legende;
        std::optional<QStringList> motsCles;
        friend bool operator==(const FicheDuBloc&, const FicheDuBloc&) = default;
    };
    // Sheets by two-letter language code ("de", "es", "zh").
    using Blocs = QMap<QString, FicheDuBloc>;

    // Why a pv:Fields text gives no record.
    struct Refus {
        enum class Motif : std::uint8_t {
            pasDuJSON,      // the text does not parse; `detail` holds the parser's message
            pasUnObjet,     // the text is JSON, but not an object
            membreManquant, // a required member is missing (or null)
            mauvaisType,    // a member is not of its type; `detail` names the expected type
        };
        Motif motif = Motif::pasDuJSON;
        QString membre; // "notes", "tagsEN[2]", "autresLangues.de.titre"...; empty for the first two
        QString detail;

        // One line for a log or a test: `required member "notes" is missing`.
        [[nodiscard]] QString description() const;
        friend bool operator==(const Refus&, const Refus&) = default;
    };

    qint64 version = 2; // every record built here holds 2; readers accept any integer
    QString captionEN;
    QString captionFR;
    QString descriptionEN;
    QString descriptionFR;
    QStringList tagsEN;
    QStringList tagsFR;
    QStringList manualTags;
    QStringList superTags;
    std::optional<QString> lieuPrecis;
    QString city;
    QString region;
    QString country;
    QString contextNote;
    QString primaryCategory;
    QString secondaryCategory;
    QString peopleCount; // a PeopleCount raw value, as the photo held it
    bool modelRelease = false;
    bool propertyRelease = false;
    QString licenseType; // a LicenseType raw value, as the photo held it
    bool exclusive = false;
    bool editorialOnly = false;
    QString restrictions;
    QString pseudonym;
    QString notes;
    std::optional<QString> titre; // the English title
    std::optional<QString> titreFR;
    std::optional<QString> nomOrigine;
    std::optional<QString> fonctionAuteur;
    std::optional<QString> credit;
    std::optional<QString> source;
    std::optional<QString> copyright;
    std::optional<QString> urlDroits;
    std::optional<QString> contactEmail;
    std::optional<QString> contactSite;
    std::optional<QString> contactTelephone;
    std::optional<QString> codePays;
    std::optional<QString> evenement;
    std::optional<QString> genre;
    std::optional<QString> instructions;
    std::optional<QString> referenceTravail;
    std::optional<QString> redacteur;
    std::optional<QString> sourceNumerique;
    std::optional<QStringList> personnes;
    std::optional<Blocs> autresLangues;

    friend bool operator==(const EditorialPayload&, const EditorialPayload&) = default;

    // --- Conversions with a photo ---

    // The record of a photo: its values as they are (nothing trimmed); optional texts and lists
    // only when they hold something; the non-empty German, Spanish and Chinese sheets.
    [[nodiscard]] static EditorialPayload depuisPhoto(const Photo& photo);
    // Puts the record back into a photo, through its ordinary setters: only values that hold
    // something replace the photo's (the four releases always do); other-language sheets are
    // merged field by field; a people count or licence that is not a known raw value is ignored.
    // Registers no undo step and saves nothing.
    void appliquer(Photo& photo) const;
    // One sheet per entry, under the language's two-letter code, empty values left absent.
    [[nodiscard]] static Blocs blocsDepuisFiches(const QMap<MetadataLanguage, FicheDeLangue>& fiches);

    // --- Texts of the two XMP properties ---

    // The text of pv:Fields.
    [[nodiscard]] QString json() const;
    // The text of pv:Langues: the sheets when there is at least one, else none.
    [[nodiscard]] std::optional<QString> languesJSON() const;
    // What the in-place writer stores in pv:Langues, given what the file held there before: the
    // sheets; else "{}" when the file held sheets that must not survive; else none (no property).
    [[nodiscard]] std::optional<QString> languesAEcrireSurPlace(const std::optional<QString>& languesDuFichier) const;

    // Reads a pv:Fields text strictly: the 24 required members present with their JSON type,
    // optional ones missing, null or of their type, other members ignored. Says why it refuses.
    [[nodiscard]] static std::variant<EditorialPayload, Refus> lire(const QString& texte);
    // lire() without the reason.
    [[nodiscard]] static std::optional<EditorialPayload> depuisJSON(const QString& texte);
    // The sheets of a pv:Langues text; none when the text is absent, unreadable or holds none.
    [[nodiscard]] static std::optional<Blocs> languesDepuisJSON(const std::optional<QString>& texte);
    // A record read from pv:Fields completed with the file's pv:Langues: a record that carries
    // `autresLangues`, even empty, stays as it is; otherwise readable, non-empty sheets from
    // pv:Langues become its `autresLangues`, and the result says so.
    [[nodiscard]] static RepriseDesLangues reprendreLangues(
        std::optional<EditorialPayload> payload, const std::optional<QString>& langues);

    // The record's non-empty sheets by language: English and French from their own fields, German,
    // Spanish and Chinese from `autresLangues` (other codes ignored).
    [[nodiscard]] QMap<MetadataLanguage, FicheDeLangue> fiches() const;
};

// What EditorialPayload::reprendreLangues() gives.
struct RepriseDesLangues {
    std::optional<EditorialPayload> payload;
    // The other-language sheets came from pv:Langues alone, not from pv:Fields.
    bool blocReecritAvant17 = false;
    friend bool operator==(const RepriseDesLangues&, const RepriseDesLangues&) = default;
};
