// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Base/PeintureEnBandes.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include "Views/support/EcartDImages.h"

#include <gtest/gtest.h>

// Anti-aliased translucent shapes (a pill with a soft shadow and a veil, a stroked outline, a
// ring drawn a point outside the zone), painted in bands, are the shapes painted at once: a row
// left out or drawn twice would stand out, and nothing drawn beyond the zone is lost.
TEST(APaintInBands, isThePaintDoneAtOnce)
{
    struct Cas {
        const char* nom;
        QRectF zone;
        QTransform transformation;
    };
    const Cas cas[] = {
        {"whole rows", QRectF(10, 16, 150, 40), QTransform()},
        {"fractional, tall", QRectF(12.37, 5.61, 171.25, 149.83), QTransform()},
        {"scrolled by a fraction", QRectF(3.2, 7.9, 150.5, 97.3), QTransform::fromTranslate(0.37, -0.61)},
        {"pixel ratio 2", QRectF(4.3, 2.45, 120.7, 36.2), QTransform::fromScale(2, 2)},
        {"pixel ratio 1.5", QRectF(4.3, 2.45, 120.7, 110.2), QTransform::fromScale(1.5, 1.5)},
        {"sheared", QRectF(20, 10, 100, 120), QTransform().shear(0.2, 0.1)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto dessiner = [&](QPainter& p) {
            p.setRenderHint(QPainter::Antialiasing);
            const QRectF pilule = c.zone.adjusted(3, 3, -3, -3);
            const double rayon = pilule.height() / 2;
            for (int pas = 0; pas < 3; ++pas) {
                QPainterPath ombre;
                ombre.addRoundedRect(pilule.adjusted(-pas, -pas + 1, pas, pas + 1), rayon + pas, rayon + pas);
                p.fillPath(ombre, QColor(0, 0, 0, 5));
            }
            QPainterPath forme;
            forme.addRoundedRect(pilule, rayon, rayon);
            p.fillPath(forme, QColor(210, 235, 215));
            p.strokePath(forme, QPen(QColor(20, 120, 60, 160), 1.5));
            p.fillPath(forme, QColor(0, 0, 0, 20));
            p.setPen(QPen(QColor(40, 90, 200, 200), 2));
            p.drawRoundedRect(c.zone.adjusted(-1, -1, 1, 1), 4, 4);
        };
        const auto peindre = [&](bool enBandes) {
            QImage image(420, 420, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter peintre(&image);
            peintre.setTransform(c.transformation);
            if (enBandes)
                PeintureEnBandes::peindre(peintre, c.zone, [&] { dessiner(peintre); });
            else
                dessiner(peintre);
            peintre.end();
            return image;
        };
        EXPECT_LE(ecartMaximal(peindre(true), peindre(false)), 1);
    }
}
