// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/LicenseType.h"
#include "Models/Vocabulaires/MetadataLanguage.h"
#include "Models/Vocabulaires/PeopleCount.h"
#include "Models/Vocabulaires/PhotoStatus.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>

class Photo;

// Everywhere below, two keywords are the same keyword when they are equal ignoring letter case
// (full Unicode case folding, canonically equivalent forms alike); accents, spaces, punctuation
// and width still count: "Paris" = "PARIS", "Ete" ≠ "Été", " Paris" ≠ "Paris".

// A change of one keyword list: what to append and what to drop, so that a batch keeps each
// photo's own other keywords.
struct ChangementDeMotsCles {
    QStringList ajouts;
    QStringList retraits;

    // The change that turns `avant` into `apres`: the keywords of `apres` that `avant` lacks, in
    // the order of `apres`, and those of `avant` that `apres` lacks, in the order of `avant`
    // (repeats kept). A list edited only in letter case gives no change.
    [[nodiscard]] static ChangementDeMotsCles entre(const QStringList& avant, const QStringList& apres);

    [[nodiscard]] bool estVide() const { return ajouts.isEmpty() && retraits.isEmpty(); }
    // Both lists element by element, in order, texts equal up to canonical equivalence.
    friend bool operator==(const ChangementDeMotsCles& a, const ChangementDeMotsCles& b);
};

// The title, caption and keyword change of one language in a batch.
struct DescriptionDuLot {
    std::optional<QString> titre;
    std::optional<QString> legende;
    ChangementDeMotsCles motsCles;

    // Neither title, nor caption, nor keyword change.
    [[nodiscard]] bool estVide() const { return !titre && !legende && motsCles.estVide(); }
    friend bool operator==(const DescriptionDuLot& a, const DescriptionDuLot& b);
};

// The edits one batch operation makes to every photo it touches. An absent field leaves the
// photo's value alone; a present one replaces it, the empty text included. Keywords are changed,
// not replaced. The value is built for one operation and lives only in memory.
struct BatchValues {
    std::optional<QString> lieuPrecis;
    std::optional<QString> city;
    std::optional<QString> region;
    std::optional<QString> country;
    std::optional<QString> contextNote;
    // A media-topic code. A new primary category drops a second-level secondary category whose
    // parent is another topic, unless the batch also sets the secondary category.
    std::optional<QString> primaryCategory;
    std::optional<QString> secondaryCategory;
    // Keywords added to the English, French and hand-entered keyword lists, trimmed of spaces and
    // tabs, blanks dropped; `replaceTags` makes them replace those three lists instead.
    QStringList addedTags;
    bool replaceTags = false;
    std::optional<LicenseType> licenseType;
    std::optional<QString> pseudonym;
    std::optional<QString> credit;
    std::optional<QString> source;
    std::optional<QString> copyright;
    std::optional<QString> genre;
    std::optional<QString> sourceNumerique;
    std::optional<QString> codePays;
    std::optional<bool> modelRelease;
    std::optional<bool> propertyRelease;
    std::optional<bool> editorialOnly;
    std::optional<bool> exclusive;
    std::optional<QString> restrictions;
    std::optional<PeopleCount> peopleCount;
    // A new date of capture; the date then counts as sure.
    std::optional<QDateTime> dateTaken;
    // Moves the date of capture to this day, keeping the photo's time of day (see
    // combinerJourEtHeure); the date then counts as sure.
    std::optional<QDateTime> jourImpose;
    std::optional<QString> notes;
    std::optional<PhotoStatus> status;
    std::optional<QString> titre;
    std::optional<QString> titreFR;
    std::optional<QString> captionEN;
    std::optional<QString> captionFR;
    ChangementDeMotsCles motsClesEN;
    ChangementDeMotsCles motsClesFR;
    // The title, caption and keyword change of other languages, applied to their sheets.
    QMap<MetadataLanguage, DescriptionDuLot> autresLangues;

    // No edit at all. `replaceTags` alone is no edit, nor are entries of `autresLangues` that hold
    // nothing.
    [[nodiscard]] bool isEmpty() const;

    // Applies every present field to the photo, in a fixed order, each through the photo's
    // observed setter, even when the photo already holds that value; locked fields are not
    // consulted. Neither saves nor registers undo: the caller saves once after the last photo.
    // `fuseau` is the time zone of the imposed-day rule (the user's own by default).
    void apply(Photo& photo, const QTimeZone& fuseau = QTimeZone::systemTimeZone()) const;

    // A keyword list after `addedTags`: exactly the cleaned additions with `replaceTags`;
    // otherwise the list with each cleaned addition appended unless already there.
    [[nodiscard]] QStringList fusionnerAjouts(const QStringList& liste, const QStringList& ajoutsNettoyes) const;
};

// The list with every keyword that is the same as a removal dropped (the others keep their order,
// repeats included), then each addition appended unless the list already holds it. A keyword
// both removed and added ends up once, at the end, in the form of the addition.
[[nodiscard]] QStringList appliquerChangement(
    const QStringList& liste, const QStringList& ajouts, const QStringList& retraits);

// The date of capture moved to the day of `jour`: year, month and day of `jour`, hour to
// millisecond of `heureDe`, both read in `fuseau`. `jour` itself when there is no date to take the
// time from, or when that local time does not exist.
[[nodiscard]] QDateTime combinerJourEtHeure(const QDateTime& jour, const std::optional<QDateTime>& heureDe,
    const QTimeZone& fuseau = QTimeZone::systemTimeZone());

// Keeps the photo's hand-entered keywords in step with keywords added and removed in any language:
// additions join them, removals leave them unless the keyword is still listed in one of the
// photo's five languages. Nothing happens when both lists are empty.
void updateManualTags(Photo& photo, const QStringList& ajouts, const QStringList& retraits);
