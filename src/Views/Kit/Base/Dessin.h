// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QRect>

class QPainter;

// A rounded rectangle filled with `fond` under a 1-point border in `bordure`, the border drawn
// inside the shape (inset by half its width) with flat caps and miter joins: the frame of fields
// and menu labels.
void peindreFormeArrondie(
    QPainter& peintre, const QRect& rectangle, qreal rayon, const QColor& fond, const QColor& bordure);

class QAbstractButton;
class QRectF;
class QWidget;

// The close cross ("xmark"): two strokes corner to corner of the square `boite`, `epaisseur`
// wide, round-capped.
void peindreCroix(QPainter& peintre, const QRectF& boite, const QColor& couleur, qreal epaisseur);
// The up-down chevron ("chevron.up.chevron.down"): a chevron pointing up over one pointing down,
// filling `boite` (taller than wide), `epaisseur` wide.
void peindreChevrons(QPainter& peintre, const QRectF& boite, const QColor& couleur, qreal epaisseur);

// Whether the widget has the focus and the keyboard brought it there (Tab), as the platform's
// style shows a focus ring.
[[nodiscard]] bool focusAuClavier(const QWidget& widget);
// The states of a kit button drawn under its content, within `forme` (rounded by `rayon`): a faint
// accent while the pointer is over it, a stronger one while it is pressed, and a 2-point ring in the
// palette's focus colour (its highlight, as the platform's style draws it) while the keyboard's
// focus is on it. A disabled button draws none of them; its content is drawn at `opaciteInactive`.
void peindreEtatDeBouton(QPainter& peintre, const QAbstractButton& bouton, const QRectF& forme, qreal rayon);
// The kit's focus ring alone: 2 points in the focus colour (couleurDeFocus) just inside `forme`
// (rounded by `rayon`), drawn only while the keyboard's focus is on `widget`.
void peindreAnneauDeFocus(QPainter& peintre, const QWidget& widget, const QRectF& forme, qreal rayon);
// The width of the kit's focus ring, in points.
inline constexpr qreal epaisseurDeLAnneau = 2;
// The colour of the focus ring of `widget`: its palette's highlight, or the nearest shade of it that
// stands out 3:1 from the window's background and from the controls' resting background, on which
// the ring is drawn.
[[nodiscard]] QColor couleurDeFocus(const QWidget& widget);
// A ring `epaisseurDeLAnneau` wide in `couleur`, just inside `forme`, rounded by `rayon`.
void tracerAnneau(QPainter& peintre, const QRectF& forme, qreal rayon, const QColor& couleur);
inline constexpr qreal opaciteInactive = 0.4;
// Repaints the widget when the pointer enters or leaves it (its hover look).
void repeindreAuSurvol(QWidget* widget);
