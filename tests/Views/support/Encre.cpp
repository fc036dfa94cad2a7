// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/support/Encre.h"

#include <QHash>

#include <cmath>

namespace {

// Measures a rendered image by its pixels. Rectangles in device-independent pixels go through
// enPixels, which scales and clips them; encreDans then reads the pixels twice, first to count
// colours and find the ground, then to compare each pixel's luminance with it. The linearised
// channels feed luminance, on which both the ink measure and contraste rest. Results given as
// positions are divided by the image's ratio again.
double lineaire(double canal)
{
    return canal <= 0.04045 ? canal / 12.92 : std::pow((canal + 0.055) / 1.055, 2.4);
}

// The origin is rounded down and the size up: at a ratio of 1.5, x = 3 and width = 5 give 4.5 and
// 7.5, hence 4 and 8. A zone outside the image comes back empty.
QRect enPixels(const QImage& image, const QRect& zone)
{
    const qreal ratio = image.devicePixelRatio();
    const QRect pixels(
        qFloor(zone.x() * ratio), qFloor(zone.y() * ratio), qCeil(zone.width() * ratio), qCeil(zone.height() * ratio));
    return pixels.intersected(image.rect());
}

} // namespace

double luminance(const QColor& couleur)
{
    const QColor c = couleur.toRgb();
    return 0.2126 * lineaire(c.redF()) + 0.7152 * lineaire(c.greenF()) + 0.0722 * lineaire(c.blueF());
}

double contraste(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

Encre encreDans(const QImage& image, const QRect& zone)
{
    const QRect pixels = enPixels(image, zone);
    Encre e;
    if (pixels.isEmpty())
        return e;
    QHash<QRgb, int> comptes;
    // Forcing the alpha to opaque makes pixels that differ only by their alpha count as one
    // colour.
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            ++comptes[image.pixel(x, y) | 0xff000000u];
    QRgb fond = 0;
    int plus = -1;
    // Starting from -1, the first colour is always taken. The comparison is strict and a QHash has
    // no set order, so the ground is well defined only when one colour outnumbers the others.
    for (auto it = comptes.cbegin(); it != comptes.cend(); ++it)
        if (it.value() > plus) {
            plus = it.value();
            fond = it.key();
        }
    e.fond = QColor::fromRgb(fond);
    e.encre = e.fond;
    const double lumiereDuFond = luminance(e.fond);
    QRect boite;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor c = QColor::fromRgb(image.pixel(x, y) | 0xff000000u);
            const double l = luminance(c);
            const double r = (qMax(l, lumiereDuFond) + 0.05) / (qMin(l, lumiereDuFond) + 0.05);
            // The contrast starts at 1, so a zone of one colour keeps its ground as its ink, with
            // an empty box.
            if (r > e.contraste) {
                e.contraste = r;
                e.encre = c;
            }
            if (r >= 1.5)
                boite |= QRect(x, y, 1, 1);
        }
    const qreal ratio = image.devicePixelRatio();
    if (!boite.isEmpty())
        e.boite = QRectF(boite.x() / ratio, boite.y() / ratio, boite.width() / ratio, boite.height() / ratio);
    return e;
}

Encre encreDans(const QImage& image)
{
    return encreDans(image, QRect(QPoint(0, 0), tailleLogique(image)));
}

QColor couleurA(const QImage& image, QPoint point)
{
    const qreal ratio = image.devicePixelRatio();
    // At a ratio of 2, x = 4 gives floor(4.5 * 2) = 9; at 1 it gives 4.
    const QPoint pixel(qFloor((point.x() + 0.5) * ratio), qFloor((point.y() + 0.5) * ratio));
    return image.pixelColor(pixel);
}

QColor couleurA(const QImage& image, int x, int y)
{
    return couleurA(image, QPoint(x, y));
}

QSize tailleLogique(const QImage& image)
{
    return (QSizeF(image.size()) / image.devicePixelRatio()).toSize();
}

double partDifferente(const QImage& a, const QImage& b, int seuil)
{
    // Two null images count as wholly different too, which also keeps the division below from
    // being 0 / 0.
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    qint64 differents = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y);
            const QRgb pb = b.pixel(x, y);
            // Strictly more: with a threshold of 24, a gap of 24 is still equal. Alpha is not
            // compared.
            if (qAbs(qRed(pa) - qRed(pb)) > seuil || qAbs(qGreen(pa) - qGreen(pb)) > seuil
                || qAbs(qBlue(pa) - qBlue(pb)) > seuil)
                ++differents;
        }
    return double(differents) / double(qint64(a.width()) * a.height());
}

QImage decoupe(const QImage& image, const QRect& zone)
{
    QImage partie = image.copy(enPixels(image, zone));
    partie.setDevicePixelRatio(image.devicePixelRatio());
    return partie;
}
