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

// Below the window's least size the columns give up room, so that the three stay in view: the left
// column down to its minimum first (its rows and footer are made for it), then the grid down to
// `grilleReduite`, then the inspector down to `droiteReduite`. Under the sum of those, the content
// scrolls as a whole.
inline constexpr double grilleReduite = 330;
inline constexpr double droiteReduite = 260;

struct Repartition {
    double gauche = 0;
    double grille = 0;
    double droite = 0;
};

// The widths of the left column, the grid and the inspector in a content `contenu` wide whose two
// handles take `poignees`: those of the stored widths where they leave the grid its 420, else
// narrowed as above. A content not measured yet (0) gives the stored widths, the inspector at its
// least, and no grid.
[[nodiscard]] Repartition repartir(
    double contenu, double poignees, double minimumGauche, double gaucheStockee, double droiteStockee);
// The least width of the content: under it, it scrolls.
[[nodiscard]] double largeurMinimaleDuContenu(double poignees, double minimumGauche);

} // namespace ColonnesDeLaFenetre
