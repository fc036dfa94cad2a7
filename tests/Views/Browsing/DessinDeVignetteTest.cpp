// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/DessinDeVignette.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include "Views/support/EcartDImages.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Places and transforms a paint meets (a scroll, a pixel ratio, a shear).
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

// Paints into a white image under `c`'s transform, clipped to a cell's rounded frame or not.
QImage peindre(const Cas& c, bool cadreArrondi, const std::function<void(QPainter&)>& dessiner)
{
    QImage image(420, 420, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter peintre(&image);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setRenderHint(QPainter::SmoothPixmapTransform);
    peintre.setTransform(c.transformation);
    if (cadreArrondi) {
        QPainterPath forme;
        forme.addRoundedRect(c.zone, 8, 8);
        peintre.setClipPath(forme);
    }
    dessiner(peintre);
    peintre.end();
    return image;
}

} // namespace

// A backdrop filled in bands is the backdrop filled at once, pixel for pixel: under a cell's rounded
// frame, at fractional places and sizes, through the transforms a paint meets (a scroll, a pixel
// ratio, a shear), in a translucent colour that a row filled twice would darken.
TEST(ABackdropFilledInBands, isTheFillOfTheWholeRectangle)
{
    const QColor couleur(8, 53, 8, int(0.07 * 255));
    for (const Cas& c : cas) {
        const QImage attendue = peindre(c, true, [&](QPainter& p) { p.fillRect(c.zone, couleur); });
        const QImage obtenue = peindre(c, true, [&](QPainter& p) { remplirParBandes(p, c.zone, couleur); });
        EXPECT_TRUE(obtenue == attendue) << c.nom;
    }
}

// A thumbnail drawn in bands is the image drawn at once, smoothly scaled down and up, under a
// cell's rounded frame and without one (the inspector's header): the raster engine rounds a few
// pixels of a band one level apart, no more, where a row left out or drawn twice (the small image
// is translucent) would stand out.
TEST(AThumbnailDrawnInBands, isTheImageDrawnAtOnce)
{
    QImage vignette(640, 427, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < vignette.height(); ++y)
        for (int x = 0; x < vignette.width(); ++x)
            vignette.setPixel(x, y, qRgba(x % 256, (x * 7 + y * 3) % 256, (y * 5) % 256, 255));
    QImage petite(60, 40, QImage::Format_ARGB32);
    for (int y = 0; y < petite.height(); ++y)
        for (int x = 0; x < petite.width(); ++x)
            petite.setPixel(x, y, qRgba(200 - x, 40 + y * 3, 90, 128));
    petite.convertTo(QImage::Format_ARGB32_Premultiplied);
    for (const QImage& image : {vignette, petite}) {
        for (const bool cadreArrondi : {true, false}) {
            for (const Cas& c : cas) {
                const QImage attendue = peindre(c, cadreArrondi, [&](QPainter& p) { p.drawImage(c.zone, image); });
                const QImage obtenue
                    = peindre(c, cadreArrondi, [&](QPainter& p) { dessinerParBandes(p, c.zone, image); });
                EXPECT_LE(ecartMaximal(obtenue, attendue), 1)
                    << c.nom << (cadreArrondi ? ", rounded frame" : ", no frame") << ", " << image.width() << " wide";
            }
        }
    }
}
