// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Pieces of the main window's bar beside its buttons (BoutonDeBarre).

// The glass capsule behind a group of bar buttons. The desktop draws no glass material: the group
// is returned as it is, and callers keep the call where the group is built.
QWidget* VerreDeBarre(QWidget* groupe);

// Removes the window title from the bar. The title sits in the desktop's own title bar, never in
// the window's bar row: the content is returned as it is, and callers keep the call.
QWidget* SansZoneDeTitre(QWidget* contenu);

// The horizontal position, in the view's own coordinates, on which the main window centres its
// search area. A view may set its own guide (setCentreDeLaRecherche); by default it is the middle
// of its width.
[[nodiscard]] double centreDeLaRecherche(const QWidget& vue);
void setCentreDeLaRecherche(QWidget& vue, double position);

// The width, in points, that the main window gives to each side of its bar: the widest translated
// title of the five bar buttons (raised to whole points, plus 14), plus 190 + 8. Computed once per
// pair of translations of "Importer" and "Retirer" (one entry, replaced when that pair changes).
// Main thread.
[[nodiscard]] double largeurDeCoteDeBarre();
