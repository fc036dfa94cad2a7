// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Metadata/ChoixParLangue.h"
#include "Metadata/XMPSidecar.h"
#include "Models/Texte/ReglesDeTexte.h"

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

struct EditorialPayload;
struct JeuDeChamps;
class MetadonneesDImage;

// The per-language entries of dc:description and dc:title. The writer keeps one entry per
// language that has a text, removes the entries that are its own stale texts and leaves foreign
// entries alone. The image library does not reliably keep every xml:lang entry, so the in-place
// writer plans the complete list of alternatives, lets the library write, then checks the packet
// of the copy and patches its text where it differs.

// Alternatives per qualified property name ("dc:title").
using AlternativesParPropriete = QMap<QString, XMPSidecar::Traductions>;

struct ListesParLangue {
    XMPSidecar::Traductions descriptions; // (code, text), codes "en", "fr", "de", "es", "zh-Hans"
    XMPSidecar::Traductions titres;
    QSet<QString> titresExplicites; // codes whose sheet has a title of its own
    friend bool operator==(const ListesParLangue&, const ListesParLangue&) = default;
};

// The language tag written for a metadata language.
[[nodiscard]] QString codeDAlternative(MetadataLanguage langue);

// The lists of the languages that have a sheet, in declaration order: the prepared caption, and
// the title (its own, else the caption cut at a word) prepared and cut for a written title; only
// for a ticked property and a text that is not blank.
[[nodiscard]] ListesParLangue alternativesParLangue(
    const FichesParLangue& fiches, const JeuDeChamps& jeu, const ReglesDeTexte& regles);

// The lower-cased tags, per property, of the file's alternatives that hold the application's own
// earlier text of a language the photo no longer has a text for. Empty without an earlier record.
[[nodiscard]] QMap<QString, QSet<QString>> alternativesPerimees(const AlternativesParPropriete& existantes,
    const std::optional<EditorialPayload>& precedent, const FichesParLangue& fiches, const JeuDeChamps& jeu,
    const ReglesDeTexte& regles);

// What the plan needs to know of the file and of this write.
struct SourceDuPlan {
    const QByteArray* octets = nullptr;             // the whole file, when it could be read
    QString type;                                   // its content type identifier
    const MetadonneesDImage* metadonnees = nullptr; // the file's XMP as the image layer reads it
    QMap<QString, QString> xDefault;                // x-default texts written now, by property
    QSet<QString> textesANous;                      // the application's own earlier texts
    const std::optional<EditorialPayload>* precedent = nullptr;
};

// The complete list of alternatives the written packet must hold per property; also sets the
// per-language entries in `destination`. None when the packet of the file could not be read (the
// entries set in `destination` are then all there is).
[[nodiscard]] std::optional<AlternativesParPropriete> planDesAlternatives(const FichesParLangue& fiches,
    const JeuDeChamps& jeu, const ReglesDeTexte& regles, const SourceDuPlan& source, MetadonneesDImage& destination);

// The names, in ascending order, of the expected properties whose alternatives in the packet of
// the file differ from the expected ones (compared as normalised texts, in any order); none when
// the packet cannot be found or parsed.
[[nodiscard]] std::optional<QStringList> alternativesDifferentes(
    const QByteArray& fichier, const QString& type, const AlternativesParPropriete& attendues);

// The file with its packet patched so that every property holds the planned alternatives (the
// file itself when nothing differs), checked again; none when the patch cannot be made or does
// not hold: the file must then not be kept.
[[nodiscard]] std::optional<QByteArray> appliquerLePlan(
    const QByteArray& fichier, const QString& type, const AlternativesParPropriete& plan);
