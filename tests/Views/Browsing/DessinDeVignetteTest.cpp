// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/DessinDeVignette.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <gtest/gtest.h>

#include <functional>

// A backdrop filled in bands is the backdrop filled at once, pixel for pixel: under a cell's rounded
// frame, at fractional places and sizes, through the transforms a paint meets (a scroll, a pixel
// ratio, a shear), in a translucent colour that a row filled twice would darken.
TEST(ABackdropFilledInBands, isTheFillOfTheWholeRectangle)
{
    struct Cas {
        const char* nom;
        QRectF zone;
        QTransform transformation;
    };
    const Cas cas[] = {
        {"whole rows", QRectF(10, 16, 180, 128), QTransform()},
        {"fractional", QRectF(12.37, 5.61, 171.25, 149.83), QTransform()},
        {"scrolled by a fraction", QRectF(3.2, 7.9, 150.5, 97.3), QTransform::fromTranslate(0.37, -0.61)},
        {"pixel ratio 2", QRectF(4.3, 2.45, 120.7, 110.2), QTransform::fromScale(2, 2)},
        {"pixel ratio 2, scrolled by a fraction", QRectF(4.3, 2.45, 120.7, 110.2),
            QTransform::fromScale(2, 2) * QTransform::fromTranslate(0.5, 3.37)},
        {"pixel ratio 1.5, scrolled", QRectF(4.3, 2.45, 120.7, 110.2),
            QTransform::fromScale(1.5, 1.5) * QTransform::fromTranslate(0.5, 3.25)},
        {"sheared", QRectF(20, 10, 100, 120), QTransform().shear(0.2, 0.1)},
        {"one row high", QRectF(5.5, 40.25, 80, 0.5), QTransform()},
        {"empty", QRectF(5, 5, 0, 0), QTransform()},
    };
    const QColor couleur(8, 53, 8, int(0.07 * 255));
    const auto peindre = [&](const Cas& c, const std::function<void(QPainter&)>& remplir) {
        QImage image(420, 420, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter peintre(&image);
        peintre.setRenderHint(QPainter::Antialiasing);
        peintre.setTransform(c.transformation);
        QPainterPath forme;
        forme.addRoundedRect(c.zone, 8, 8);
        peintre.setClipPath(forme);
        remplir(peintre);
        peintre.end();
        return image;
    };
    for (const Cas& c : cas) {
        const QImage attendue = peindre(c, [&](QPainter& p) { p.fillRect(c.zone, couleur); });
        const QImage obtenue = peindre(c, [&](QPainter& p) { remplirParBandes(p, c.zone, couleur); });
        EXPECT_TRUE(obtenue == attendue) << c.nom;
    }
}
