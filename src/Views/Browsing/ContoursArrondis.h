// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QImage>
#include <QRgb>

class QPainter;
class QPen;
class QRectF;

// Outlines of rounded rectangles in a translucent colour, pixel for pixel as
// QPainter::drawRoundedRect draws them, made from an image of the outline in the opaque colour laid
// on with the colour's alpha. The raster engine fills a translucent outline as a path whose rows
// it hands to threads of its own, at a cost many times the outline's (a ring around a cell: about
// 0.2 ms, three times that at 2×); an image is laid on in one blend. The images are kept by shape
// (size, place within the device's pixel, radius, pen width, colour): the frames of an animation
// make none again. Any other outline (opaque, rotated, dashed) is drawn as it is. Main thread only.
class ContoursArrondis {
public:
    void tracer(QPainter& peintre, const QRectF& rectangle, double rayon, const QPen& stylo);

private:
    // In 64ths of a device pixel.
    struct Cle {
        int x, y, largeur, hauteur, rayon, epaisseur;
        QRgb couleur;
        bool lisse;
        friend bool operator==(const Cle&, const Cle&) = default;
        friend size_t qHash(const Cle& c, size_t graine = 0)
        {
            return qHashMulti(graine, c.x, c.y, c.largeur, c.hauteur, c.rayon, c.epaisseur, c.couleur, c.lisse);
        }
    };
    // At most this many shapes are kept; past it they are all made again as they come.
    static constexpr qsizetype gardees = 256;
    QHash<Cle, QImage> images;
};
