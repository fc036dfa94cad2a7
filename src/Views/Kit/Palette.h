// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Kit/Apparence.h"

#include <QColor>

#include <cstdint>

class QPalette;
class QWidget;

// The application's fifteen colours. All but the four badge colours have a light and a dark value;
// the badge colours are the same in both appearances.
enum class CouleurDePalette : std::uint8_t {
    accent,         // tint of the window, drop-down chevron, accent symbols
    surface,        // plain backgrounds of cards and previews, unselected capsules, rings of swatches
    fond,           // backgrounds of sheets, panels and cards
    fondSecondaire, // progress strips, parts of the export sheets, the grid area
    fondDeControle, // resting background of controls
    accentFort,     // emphasised borders (focused field, selected item)
    bordure,        // borders of controls and cards
    poignee,        // grip of the column resize handle
    accentDoux,     // selected or highlighted capsules and rows
    accentSurvol,   // background under the pointer
    fondDeVignette, // backdrop behind thumbnails
    badgeNeutre,    // status badge of a photo to process or under analysis; labels over grid cells
    badgeVert,      // status badge of an analysed or exported photo
    badgeOrange,    // status badge of a partly exported photo or one in error; missing-file marker
    texteDeBadge,   // text and symbols on the badges
};

// The standard colours of the desktop (tag colours, warnings), the same in both appearances.
enum class CouleurSysteme : std::uint8_t { rouge, orange, jaune, vert, bleu, violet, gris };

namespace Palette {
// The colour's value in the appearance (sRGB, components n / 255).
[[nodiscard]] QColor couleur(CouleurDePalette nom, Apparence apparence);
// The colour's value in the widget's appearance (from its palette's window colour).
[[nodiscard]] QColor couleur(CouleurDePalette nom, const QWidget* widget);

[[nodiscard]] QColor couleur(CouleurSysteme nom);

// Text colours derived from a palette's text: the primary one, the secondary one (captions,
// details) and the tertiary one (faint symbols).
[[nodiscard]] QColor textePrincipal(const QPalette& palette);
[[nodiscard]] QColor texteSecondaire(const QPalette& palette);
[[nodiscard]] QColor texteTertiaire(const QPalette& palette);

// The colour at another opacity.
[[nodiscard]] QColor avecAlpha(QColor couleur, float alpha);
} // namespace Palette
