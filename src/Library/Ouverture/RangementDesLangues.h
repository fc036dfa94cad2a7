// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Langues/FicheDeLangue.h"
#include "Models/Langues/LangueDuTexte.h"
#include "Models/Vocabulaires/MetadataLanguage.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class Photo;

// Moving a photo's texts into the fields of their language, and removing a text kept twice in
// English and in French. Metadata read from files, or stored by older versions, often leaves a
// German, Spanish, Chinese or French text in the English fields. A text only ever moves into an
// empty field of its language; an occupied field is never overwritten. Texts are compared folded
// (memeMotCle, memesMotsCles); every language decision is LangueDuTexte's.
namespace RangementDesLangues {

// The language record of one photo, compared field by field.
struct Fiches17 {
    QString legende;      // captionEN
    QString titre;        // titre
    QStringList motsCles; // tagsEN
    QStringList motsLus;  // importedTags: context only, never written back
    QString legendeFR;    // captionFR: context only, never written back
    // The German, Spanish and Chinese sheets, an empty one for a language the photo has none of.
    QMap<MetadataLanguage, FicheDeLangue> autres;

    Fiches17() = default;
    // Reads the six fields of the photo (on the thread of its context).
    explicit Fiches17(const Photo& photo);
    friend bool operator==(const Fiches17&, const Fiches17&) = default;
};

// The answers of one batch of sortings, under the trimmed text: each distinct text of the batch is
// recognised once.
using CacheDeReconnaissance = QHash<QString, LangueDuTexte::Reconnaissance>;

// The record sorted: a foreign caption into its language's sheet, a title after its caption or
// into its own language when that is sure, Chinese keywords read from the file into the Chinese
// sheet. `titreAnglais` and `legendeAnglaise` are the title and caption that the source file marks
// as English (empty without a file): texts equal to them stay English. Touches no photo; any
// thread, one cache per batch.
[[nodiscard]] Fiches17 ranger(
    const Fiches17& fiches, const QString& titreAnglais, const QString& legendeAnglaise, CacheDeReconnaissance& cache);

// Writes into the photo each field of the sorted record that differs from the record as taken:
// English caption, title and keywords, then caption, title and keywords of German, Spanish and
// Chinese. Each write is one observed change.
void appliquer(Photo& photo, const Fiches17& avant, const Fiches17& apres);

// The same sorting done on a photo just created from a file without the application's own
// record, with French as a target too: `legendeLue` is the caption as read from the file (none:
// the photo's English caption), `titreAnglais` and `legendeAnglaise` as for ranger().
void rangerALImport(Photo& photo, const std::optional<QString>& legendeLue, const QString& titreAnglais,
    const QString& legendeAnglaise);

// Removes the copy of a caption, title or keyword list kept in both English and French from the
// field that is not its language. The caption's language, when found, decides for the title and
// the keywords too. Tells whether a field was emptied.
bool retirerLesDoublonsDeLangue(Photo& photo);

} // namespace RangementDesLangues

// The first list, then every keyword of the second not already there (compared case-insensitively;
// the first written form wins).
[[nodiscard]] QStringList ajouterSansDoublon(const QStringList& premiers, const QStringList& suivants);
