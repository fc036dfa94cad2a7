// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Inspector/ResumeDuLot.h"

#include <QList>

#include <stop_token>

class ModelContext;

// The summary of a batch made from its photos' stored rows, by a context of another thread: what
// ResumeDuLot::resumer gives from the photo objects when they hold what is stored. The photo
// objects stay on their own thread, so the photos whose file is missing come back as positions.
struct LectureDuResume {
    // Its `introuvables` is left empty: see `introuvables` below.
    ResumeDuLot resume;
    // The positions in the selection of the photos whose file is missing.
    QList<qsizetype> introuvables;
    // Every row was found and read; otherwise (a row gone, a stop) the summary is not to be used.
    bool complete = false;

    // Reads the rows `lignes` of the selected photos, in selection order, through `contexte`; the
    // first is the summary's reference. Checks `jeton` every few hundred rows. Throws
    // ErreurDeStockage.
    [[nodiscard]] static LectureDuResume lire(
        ModelContext& contexte, const QList<qint64>& lignes, const std::stop_token& jeton);
};
