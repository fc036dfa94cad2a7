// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Langues/FicheDeLangue.h"
#include "Models/Vocabulaires/MetadataLanguage.h"

#include <QByteArray>
#include <QHashFunctions>
#include <QList>
#include <QMap>
#include <QUuid>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class Photo;

// The photo fields that both an undo step and a background write can change, each with one way to
// read, write, compare and rebase it. Values cross the closures as QVariant, one kind per field:
// text (QString), list (QStringList), flag (bool), optional text (QString or an invalid QVariant
// for none) and optional date (QDateTime or an invalid QVariant). A value of another kind is
// absorbed: `poser` writes nothing, `egal` takes it for no value, `rebaser` returns `cible`.
// Main thread only, like the rest of the undo engine.
namespace Annulations {

// A reader of one photo. It keeps the photo's other-language sheets as they were when it was made
// (decoded on first use) while the photo's own properties are read live.
class Lecture {
public:
    explicit Lecture(std::shared_ptr<Photo> photo);

    [[nodiscard]] Photo& photo() const { return *photo_; }
    // The photo's `autresLangues` when the reader was made.
    [[nodiscard]] const QByteArray& donnees() const { return donnees_; }
    // That moment's sheet of allemand, espagnol or chinois; the empty sheet when there is none.
    [[nodiscard]] FicheDeLangue fiche(MetadataLanguage langue);

private:
    std::shared_ptr<Photo> photo_;
    QByteArray donnees_;
    std::optional<QMap<MetadataLanguage, FicheDeLangue>> autres_;
};

struct ChampSuivi {
    // One entry of a German, Spanish or Chinese sheet, all of which share Photo.autresLangues.
    bool dansAutresLangues = false;
    std::function<QVariant(Lecture&)> lire;
    std::function<void(Photo&, const QVariant&)> poser;
    std::function<bool(const QVariant&, const QVariant&)> egal;
    // The value to write when a step wants `cible` in a field that now holds `courante`,
    // `reference` being what the field held before the changes the step did not make.
    std::function<QVariant(const QVariant& courante, const QVariant& reference, const QVariant& cible)> rebaser;
};

// One field of one photo: its identifier and the field's row in champs().
struct CleDeChamp {
    QUuid photo;
    int champ = 0;
    friend bool operator==(const CleDeChamp&, const CleDeChamp&) = default;
};

inline size_t qHash(const CleDeChamp& cle, size_t seed = 0) noexcept
{
    return qHashMulti(seed, cle.photo, cle.champ);
}

// The 34 tracked fields, in a fixed order (the row is the field's number): captionEN, captionFR,
// titre, titreFR, tagsEN, tagsFR, manualTags, importedTags; title, caption and keywords of the
// German, Spanish and Chinese sheets; primaryCategory, secondaryCategory, peopleCountRaw,
// visageIdentifiable, plaqueIdentifiable, city, region, country, codePays, geocodeAttempted,
// pseudonym, credit, source, copyright, statusRaw, analysisError, lastAnalyzedAt.
[[nodiscard]] const QList<ChampSuivi>& champs();
// The title, caption and keyword rows of one sheet kept in autresLangues (allemand, espagnol or
// chinois only), in that order.
[[nodiscard]] QList<ChampSuivi> champsDeLangue(MetadataLanguage langue);

} // namespace Annulations
