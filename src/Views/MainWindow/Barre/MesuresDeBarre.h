// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The widths of the main window's bar, in points, from the window's width `w` and the width `g`
// kept on each side of the search field (largeurDeCoteDeBarre).
namespace MesuresDeBarre {

// The search field: w − 400 − 2g, kept within 170 and 360.
[[nodiscard]] double largeurDeRecherche(double w, double g);
// The work bar: both sides and the search field.
[[nodiscard]] double largeurDeLaBarre(double g, double s);
// The margin after the product symbol: (w − 1100) / 35 + 10, kept within 10 and 24.
[[nodiscard]] double margeDuSymbole(double w);

// The widths the bar gives its parts in `place` points: the room left of the work bar that keeps
// it in the middle, the group of the five work buttons, the search field, the group of Supprimer,
// and whether the product symbol shows. Where the bar of the rules above (a window `w` wide, with
// sides of `g`) does not fit, the parts give up room in this order: the room left of the work bar,
// the two button groups down to `groupesMinimaux` (their buttons rolled up and room for the
// widest title unrolled), the search field down to `rechercheReduite`, then the symbol.
// `droite`: the width of the settings button and the symbol's frame; `symbole`: that frame.
struct Disposition {
    double espaceGauche = 0;
    double gauche = 0;
    double recherche = 0;
    double fin = 0;
    bool avecSymbole = true;
};
inline constexpr double espacement = 10;
// The room the search group keeps beside the field for the sort button, and their gap.
inline constexpr double placeDuTri = 36;
inline constexpr double ecartDuTri = 2;
inline constexpr double rechercheReduite = 120;

struct Groupes {
    double gauche = 0;
    double fin = 0;
};
[[nodiscard]] Disposition disposer(double place, double w, double g, double droite, double symbole, Groupes minimaux);
// What the parts of a disposition take, the room left of the work bar included.
[[nodiscard]] double largeurOccupee(const Disposition& d, double droite, double symbole);

} // namespace MesuresDeBarre
