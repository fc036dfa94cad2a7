// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

#include <cstdint>

class QWidget;

// The colours the job sheets give their texts and symbols, each read from the widget's appearance.
enum class Teinte : std::uint8_t { principale, secondaire, tertiaire, accent, orange, rouge };

// The colour of a tint for a widget, legible on the sheet's background.
[[nodiscard]] QColor couleurDeTeinte(Teinte teinte, const QWidget* widget);
// The background of the sheets: white in the light appearance, black in the dark one.
[[nodiscard]] QColor fondDeFenetre(const QWidget* widget);

// Gives a child (a label) a tint now and keeps it: reteindre gives it again after a palette change.
void teinter(QWidget* enfant, Teinte teinte);
// Gives every tinted child of `racine` its tint again (the sheets' appearance hook).
void reteindre(QWidget* racine);
// The tint a child was given; principale when none.
[[nodiscard]] Teinte teinteDe(const QWidget* enfant);
