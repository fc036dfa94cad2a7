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

} // namespace MesuresDeBarre
