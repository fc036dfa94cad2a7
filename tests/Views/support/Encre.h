// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Measures of what a widget draws, for the assertions of the widget tests: the contrast of its ink
// against its ground (WCAG 2.1), the box of its ink, and points and rectangles given in
// device-independent pixels mapped onto the rendered image, whatever the screen's scale.
//
//     const QImage image = rendu(vue);
//     const Encre e = encreDans(image, vue.croix()->geometry());
//     EXPECT_GE(e.contraste, 3.0);
//     EXPECT_GE(e.boite.width(), 8.0);

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRectF>

// The relative luminance of an opaque colour (WCAG 2.1).
[[nodiscard]] double luminance(const QColor& couleur);
// The contrast ratio of two opaque colours, from 1 to 21.
[[nodiscard]] double contraste(const QColor& a, const QColor& b);

// The ground and the ink of a rectangle of an image. The ground is the colour most of its pixels
// have; the ink is the pixel that stands out most from it. The box holds every pixel that
// stands out from the ground by at least 1.5:1 (anti-aliased edges half covered by the ink count),
// in device-independent pixels relative to the image.
struct Encre {
    QColor fond;
    QColor encre;
    double contraste = 1.0;
    QRectF boite;
    [[nodiscard]] bool vide() const { return boite.isEmpty(); }
};

// `zone` is in device-independent pixels; the image's pixel ratio maps it to its pixels.
[[nodiscard]] Encre encreDans(const QImage& image, const QRect& zone);
[[nodiscard]] Encre encreDans(const QImage& image);

// The colour at a point given in device-independent pixels: the pixel at the centre of that
// point's square on the image, whatever the image's pixel ratio.
[[nodiscard]] QColor couleurA(const QImage& image, QPoint point);
[[nodiscard]] QColor couleurA(const QImage& image, int x, int y);
// The image's size in device-independent pixels.
[[nodiscard]] QSize tailleLogique(const QImage& image);

// The share of pixels of two images of the same size that differ by more than `seuil` on a
// channel; 1 when their sizes differ.
[[nodiscard]] double partDifferente(const QImage& a, const QImage& b, int seuil = 24);

// The part of the image inside `zone` (device-independent pixels), at the image's pixel ratio.
[[nodiscard]] QImage decoupe(const QImage& image, const QRect& zone);
