// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/MainWindow/EtapeTutoriel.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <optional>

// The geometry of the tutorial's overlay, apart from any widget: the highlight around a step's
// element, the dimming with its hole, where the step card goes and the scale of a window preview.
// Coordinates are the overlay's: origin at its top-left corner, y growing downwards.
namespace PlacementDuTutoriel {
inline constexpr double largeurDeCarte = 330;
// The height the card's placement assumes.
inline constexpr double hauteurDeCarte = 215;
inline constexpr double marge = 16;
inline constexpr double ecartALaCible = 12;
inline constexpr double largeurDeColonne = 340;
inline constexpr double echelleMinimale = 0.3;
// The dimming's opacity over black.
inline constexpr double opaciteDeLOmbre = 0.42;

// The highlight of a step: none without a step, for a step of the window's bar, without an
// anchor, or for an anchor 1 point or less wide or high or wholly above or below the overlay;
// else the anchor grown by 4 points on every side.
[[nodiscard]] std::optional<QRectF> surbrillance(
    std::optional<EtapeTutoriel> etape, std::optional<QRectF> ancre, QSizeF tailleDeLOverlay);

// The dimming: the overlay's rectangle and, with a highlight, a rounded rectangle on it, to fill
// with the even-odd rule so that the highlight shows as a hole.
[[nodiscard]] QPainterPath cheminDAssombrissement(QSizeF tailleDeLOverlay, std::optional<QRectF> surbrillance);

// The top-left corner of the step card: below the bar's element for a step of the bar once its
// frame is known, centred without a highlight, beside a tall highlight, else below it (above when
// there is no room below); 16 points from the edges, 12 from the target.
[[nodiscard]] QPointF positionDeLaCarte(EtapeTutoriel etape, std::optional<QRectF> surbrillance,
    std::optional<QRectF> cadreDeBarre, QSizeF tailleDeLOverlay);

// The scale of a window preview of `tailleDeLApercu` in the panel: the room left beside the
// 340-point column and the margins, never above 1 nor below 0.3.
[[nodiscard]] double echelleDeLApercu(QSizeF tailleDeLApercu, QSizeF tailleDeLOverlay);

// The window's size that a preview draws.
[[nodiscard]] QSize tailleDeLApercu(ApercuTutoriel apercu);
} // namespace PlacementDuTutoriel
