// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAbstractButton;
class QLineEdit;
class StyleDeChamp;

// The tall controls of the sign-in column.
namespace ChampHaut {
inline constexpr int hauteur = 40;
inline constexpr int marge = 12;
inline constexpr qreal rayon = 10;
// The field in the body font, 40 points high with 12 points of space left and right, in the kit's
// field style of radius 10 (the active border while it has the focus).
StyleDeChamp* appliquer(QLineEdit* champ);
} // namespace ChampHaut

// The label of a sign-in button stretched across the column, 6 points above and below its text.
namespace LibelleHaut {
inline constexpr int marge = 6;
void appliquer(QAbstractButton* bouton);
} // namespace LibelleHaut
