// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/ContoursArrondis.h"

#include "Views/support/Encre.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QTransform>

#include <gtest/gtest.h>

#include <functional>

// An outline drawn through its image is the outline QPainter draws, to two levels of a channel
// (the rounding of two blends): at fractional places, through the transforms a paint meets (a scroll,
// a pixel ratio), in a translucent colour or under a painter's opacity; drawn again from the kept
// image, and after more shapes than are kept. Others (opaque, sheared) are QPainter's own.
TEST(ATranslucentRoundedOutline, isTheOutlineQPainterDraws)
{
    struct Cas {
        const char* nom;
        QRectF cadre;
        double rayon;
        QTransform transformation;
        QColor couleur;
        double opacite;
    };
    const QColor accent(10, 132, 255);
    const QColor translucide(10, 132, 255, 140);
    const Cas cas[] = {
        {"whole pixels", QRectF(10, 16, 180, 128), 11, QTransform(), translucide, 1},
        {"fractional", QRectF(12.37, 5.61, 171.25, 149.83), 11, QTransform(), translucide, 1},
        {"scrolled by a fraction", QRectF(3.2, 7.9, 150.5, 97.3), 9.5, QTransform::fromTranslate(0.37, -0.61),
            translucide, 1},
        {"pixel ratio 2, scrolled", QRectF(4.3, 2.45, 120.7, 110.2), 11,
            QTransform::fromScale(2, 2) * QTransform::fromTranslate(0.5, 3.37), translucide, 1},
        {"pixel ratio 1.5", QRectF(4.3, 2.45, 120.7, 110.2), 11, QTransform::fromScale(1.5, 1.5), translucide, 1},
        {"under the painter's opacity", QRectF(12.37, 5.61, 171.25, 149.83), 11, QTransform(), translucide, 0.4},
        {"opaque", QRectF(12.37, 5.61, 171.25, 149.83), 11, QTransform(), accent, 1},
        {"sheared", QRectF(20, 10, 100, 120), 11, QTransform().shear(0.2, 0.1), translucide, 1},
        {"fully transparent", QRectF(10, 16, 180, 128), 11, QTransform(), QColor(10, 132, 255, 0), 1},
    };
    const auto peindre = [](const Cas& c, const std::function<void(QPainter&, const QPen&)>& tracer) {
        QImage image(420, 420, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(236, 240, 236));
        QPainter peintre(&image);
        peintre.setRenderHint(QPainter::Antialiasing);
        peintre.setTransform(c.transformation);
        peintre.setOpacity(c.opacite);
        tracer(peintre, QPen(c.couleur, 2.5));
        peintre.end();
        return image;
    };
    ContoursArrondis contours;
    for (const Cas& c : cas) {
        const QImage attendue = peindre(c, [&](QPainter& p, const QPen& stylo) {
            p.setPen(stylo);
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(c.cadre, c.rayon, c.rayon);
        });
        for (const char* fois : {"first", "again"}) {
            const QImage obtenue
                = peindre(c, [&](QPainter& p, const QPen& stylo) { contours.tracer(p, c.cadre, c.rayon, stylo); });
            EXPECT_EQ(partDifferente(obtenue, attendue, 2), 0.0) << c.nom << ", drawn " << fois;
        }
    }

    // More shapes than are kept, then the first one again.
    const Cas& premier = cas[1];
    for (int i = 0; i < 300; ++i) {
        QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
        QPainter peintre(&image);
        contours.tracer(peintre, QRectF(5 + i * 0.01, 5, 100 + i, 80), 8, QPen(translucide, 2.5));
    }
    const QImage attendue = peindre(premier, [&](QPainter& p, const QPen& stylo) {
        p.setPen(stylo);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(premier.cadre, premier.rayon, premier.rayon);
    });
    const QImage obtenue = peindre(
        premier, [&](QPainter& p, const QPen& stylo) { contours.tracer(p, premier.cadre, premier.rayon, stylo); });
    EXPECT_EQ(partDifferente(obtenue, attendue, 2), 0.0);
}
