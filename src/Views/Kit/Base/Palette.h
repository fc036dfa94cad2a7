// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Kit/Base/Apparence.h"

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
// details; faded to 0.55 on a dark window, 0.7 on a light one, so that it reads at 4.5:1 on the
// kit's backgrounds) and the tertiary one (faint symbols).
[[nodiscard]] QColor textePrincipal(const QPalette& palette);
[[nodiscard]] QColor texteSecondaire(const QPalette& palette);
[[nodiscard]] QColor texteTertiaire(const QPalette& palette);

// The colour at another opacity.
[[nodiscard]] QColor avecAlpha(QColor couleur, float alpha);

// Legibility (WCAG 2.1): texts need 4.5:1 against what they are drawn on, symbols and control
// borders 3:1.
inline constexpr double contrasteDuTexte = 4.5;
inline constexpr double contrasteDesSymboles = 3.0;
// The contrast ratio of two colours, each translucent one taken over the opaque `fond`.
[[nodiscard]] double contraste(const QColor& couleur, const QColor& fond);
// `couleur` when it reaches `rapport` against `fond`; otherwise the nearest shade of the same hue
// that does (darker on a light ground, lighter on a dark one), opaque.
[[nodiscard]] QColor lisibleSur(const QColor& couleur, const QColor& fond, double rapport);
// The border of controls (drop-down, search field, styled fields) in the colour `nom` (`bordure` at
// rest, `accentFort` for a focused field), taken over the controls' resting background: that
// colour, or its nearest shade that stands out 3:1 from the controls' background and the window's.
[[nodiscard]] QColor bordureDeControle(const QWidget* widget, CouleurDePalette nom = CouleurDePalette::bordure);
// The opaque colour that `dessus` shows over `dessous` (a translucent fill over its ground).
[[nodiscard]] QColor superposee(const QColor& dessus, const QColor& dessous);
} // namespace Palette
