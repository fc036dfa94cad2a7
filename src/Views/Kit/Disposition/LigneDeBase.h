// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// The first text baseline of a widget, in its own coordinates, as its children are laid out now:
// the baseline of its topmost shown leaf widget (the leftmost of those at the same height). The
// text of a leaf is taken as one line centred in its height (fields, buttons, menus, check boxes,
// labels), or at the top of its contents for a label aligned to the top.
[[nodiscard]] int premiereLigneDeBase(const QWidget* widget);

// The top margin that puts the first line of `libelle` (a label aligned to its top) on the first
// text baseline of `contenu`, both laid out in the same row from the same top.
[[nodiscard]] int margeSurLaLigneDeBase(const QWidget* libelle, const QWidget* contenu);
