// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <optional>

class ModelContext;

// Before the program ends: the batch works still queued (FileDesLots) and a save in slices under
// way are written to their end; then the changes of the context that the last save could not write (the
// library is in its failing state, Enregistrement) are saved once more, through Enregistrement.
// None when nothing is lost by ending now (no change held back, or this save wrote them); else
// the number of photos whose changes are still only in memory (0 when they are other records').
// Main thread only.
[[nodiscard]] std::optional<qsizetype> enregistrerAvantDeSortir(ModelContext& contexte);
// The same before an end the program does not choose (the desktop session that closes, a signal):
// every change the context holds is saved, whether an earlier save failed or not.
[[nodiscard]] std::optional<qsizetype> enregistrerAvantLaFin(ModelContext& contexte);
