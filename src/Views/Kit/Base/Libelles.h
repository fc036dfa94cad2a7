// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Kit/Base/StylesDeTexte.h"

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

// A label in a text style (and weight), shown as given: plain text, never rich text.
[[nodiscard]] QLabel* nouveauLibelle(const QString& texte, StyleDeTexte style,
    std::optional<QFont::Weight> poids = std::nullopt, QWidget* parent = nullptr);

// Gives a child widget its text colour (labels draw with WindowText, fields with Text). Call it
// from the parent's appearance hook (suivreLApparence), never from the child's own.
void colorerLeTexte(QWidget* enfant, const QColor& couleur);
