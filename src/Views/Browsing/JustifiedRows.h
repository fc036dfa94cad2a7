// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Browsing/TrancheDePhotos.h"

#include <QList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class Photo;

// The grid's justified rows: consecutive photos share a row, every thumbnail of a row has the
// row's height, and a row's cells together fill the width. Pure: no drawing, no state.
namespace JustifiedRows {

struct Row {
    TrancheDePhotos photos; // in the order of the input list, sharing it
    double height = 0;      // of every thumbnail of the row, in points
    // The identifier of the row's first photo (read from it when asked: laying out 100,000 photos
    // reads no record but their sizes).
    [[nodiscard]] QUuid id() const;
};

} // namespace JustifiedRows

// A row moves as its bytes (its run holds a shared list and two numbers): a list of 20,000 rows
// that grows moves them as one block, not row by row.
Q_DECLARE_TYPEINFO(JustifiedRows::Row, Q_RELOCATABLE_TYPE);

namespace JustifiedRows {

// The lowest height a row is given.
inline constexpr double hauteurMinimale = 24;

// Cuts `photos` into rows for `width` points, aiming at `targetHeight`. Each cell is 2 × `inset` +
// height × aspect wide and two cells of a row are `spacing` apart. A photo joins the current row
// unless closing the row without it leaves the row strictly closer to the target; a row that
// reaches or passes below the target with a photo is closed with it. The last row is never taller
// than the row above it (or the target when it is alone) and is then left short of the width.
// Every row is at least 24 points high. No rows for an empty list or a width or target of 0 or less.
[[nodiscard]] QList<Row> layout(
    const QList<std::shared_ptr<Photo>>& photos, double width, double targetHeight, double spacing, double inset);

// A part of the rows of layout(), the photos' aspect ratios given (`aspects`, one per photo, as
// Photo::aspectRatio gives them): `rows` cut from photos[debut] (which starts a row, after rows
// whose last is `hauteurPrecedente` high, none when debut is 0), up to the first row that would
// start at an index `arreter` accepts, left out; `fin` is that index, or the photos' count when
// the rows went to the end. Rows start afresh at each row start, so that the rows from `fin` on are
// those of any layout of the same photos from `fin` on, the last row's height apart. The rows are
// made in `place`, emptied first: a list whose room is reused.
struct Suite {
    QList<Row> rows;
    qsizetype fin = 0;
};
[[nodiscard]] Suite layoutDepuis(const QList<std::shared_ptr<Photo>>& photos, const QList<double>& aspects,
    qsizetype debut, double width, double targetHeight, double spacing, double inset,
    std::optional<double> hauteurPrecedente, const std::function<bool(qsizetype)>& arreter, QList<Row> place = {});

// The lists from this many photos on come with a room for their rows made ahead (ListeAffichee::
// placeDesLignes); the rows of a smaller one are quickly made in fresh memory.
inline constexpr qsizetype placeAPartirDe = 10'000;
// The room for the rows of `n` photos, made ahead of the layout on the thread that builds their
// list: two photos a row, more rows than a grid of usual width and height makes of them (a layout
// that needs more grows it as any list). Empty below placeAPartirDe photos.
[[nodiscard]] std::shared_ptr<QList<Row>> placeDesLignes(qsizetype n);

} // namespace JustifiedRows

// Raised by one by whatever rewrites a photo's pixel width or height, so that layouts depending
// on the photos' aspect ratios are made again although the list did not change. 0 at start.
// Main thread only.
extern int dimensionsGeneration;
