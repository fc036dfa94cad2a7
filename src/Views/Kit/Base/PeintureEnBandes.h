// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QPainter;
class QRectF;

// Qt's raster engine hands a shape of many spans (some 96 and more: a tall fill, a scaled image,
// a long line, an anti-aliased shape 30 rows high) to threads of its own and waits for them. On a
// busy machine the main thread then waits for those threads to be scheduled, many times longer
// than the shape takes to draw. Painted a band of at most `rangeesParBande` rows of the device at
// a time, a shape stays below that.
namespace PeintureEnBandes {

inline constexpr int rangeesParBande = 16;

// Cuts `zone` into bands of at most rangeesParBande rows of the device (enough for anti-aliased
// shapes, whose rows give several spans each), at whole rows, and calls
// `dessiner` with each, top to bottom; false (and no call) under a transform that is not a scale
// by a whole number, where no cut falls between rows (a rotation, a shear, a scale by a
// fraction). With `auxBordsEntiers`, the outer edges of the bands are pushed out to whole pixels
// of the device as well, so that each band makes an exact clip rectangle.
bool parBandes(QPainter& peintre, const QRectF& zone, bool auxBordsEntiers,
    const std::function<void(const QRectF& bande)>& dessiner);

// Runs `dessiner` once per band of `zone`, with the painter clipped between the cuts only (saved
// and restored around each run), or once unclipped where the zone cannot be cut: it paints what
// one run would, outside `zone` too.
void peindre(QPainter& peintre, const QRectF& zone, const std::function<void()>& dessiner);

} // namespace PeintureEnBandes
