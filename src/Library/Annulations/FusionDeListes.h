// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace Annulations {

// The keyword list to keep when an undo or redo wants `cible` in a list that now holds
// `courante`, `reference` being what the step expected to find there. The step's own removals
// (texts of `reference` missing from `cible`) are taken out of `courante` whatever their letter
// case there (full case folding: "Straße" and "STRASSE" are one keyword); its own additions (texts of `cible` missing
// from `reference`) are appended unless already present in some letter case; the rest of `courante`, including what a
// later background write added, stays in place with its duplicates and letter case.
[[nodiscard]] QStringList fusionnerListes(
    const QStringList& courante, const QStringList& reference, const QStringList& cible);

} // namespace Annulations
