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
