// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

class QPushButton;
class QWidget;

// The prominent style of a push button (the one action a window leads to): filled with the
// palette's green, darkened where white text would not read on it at 4.5:1, with white text, on
// rounded corners; darker under the pointer and when pressed, faded when disabled; while it has the
// focus, the kit's ring goes round it (AnneauDeFocus).
// Call it from the parent's appearance hook (suivreLApparence) with the parent as `vue`.
void rendreProeminent(QPushButton* bouton, const QWidget* vue);

// The fill of a prominent button in the appearance of `vue`.
[[nodiscard]] QColor fondProeminent(const QWidget* vue);
