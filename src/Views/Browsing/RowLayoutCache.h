// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Browsing/JustifiedRows.h"

#include <QList>

#include <memory>

// The grid's last row layout and what it was made from: the layout is made again only when the
// photo objects (by identity, in order), the width, the target height or dimensionsGeneration
// changed. A change of a photo's other properties, its pixel size included, does not reach it.
// One per grid, main thread only.
class RowLayoutCache {
public:
    // The grid's gaps: between two cells of a row, and around a thumbnail inside its cell.
    static constexpr double espacement = 10;
    static constexpr double retrait = 5;

    // The rows of JustifiedRows::layout for these photos (spacing 10, inset 5): those kept when
    // nothing changed (exact comparison of the sizes), else new ones, kept for the next call.
    const QList<JustifiedRows::Row>& lookup(
        const QList<std::shared_ptr<Photo>>& photos, double width, double targetHeight);

private:
    QList<const Photo*> keys;
    double width = -1;
    double targetHeight = -1;
    int generation = -1;
    QList<JustifiedRows::Row> rows;
};
