// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The widths of the main window's side columns, in points. The stored widths are kept as the
// handles deliver them; these bounds apply when they are read.
namespace ColonnesDeLaFenetre {

inline constexpr double largeurMaximaleGauche = 440;
inline constexpr double origineGauche = 248;
inline constexpr double largeurMinimaleDeLaGrille = 420;
inline constexpr double largeurMinimaleDroite = 380;
inline constexpr double largeurMaximaleDroite = 760;

// The left column's minimum: 8 + the widest of the three section titles + 54, and of "Tags" + 76.
[[nodiscard]] double largeurMinimaleGauche();
// The left column for a stored width.
[[nodiscard]] double largeurGauche(double minimale, double stockee);
// The inspector's largest width for the measured width right of the left handle.
[[nodiscard]] double largeurMaximaleDeLInspecteur(double largeurDuDetail);
// The inspector for a stored width.
[[nodiscard]] double largeurDeLInspecteur(double stockee, double largeurDuDetail);

} // namespace ColonnesDeLaFenetre
