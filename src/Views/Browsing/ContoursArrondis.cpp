// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/ContoursArrondis.h"

#include <QPainter>

#include <cmath>

void ContoursArrondis::tracer(QPainter& peintre, const QRectF& rectangle, double rayon, const QPen& stylo)
{
    const QColor couleur = stylo.color();
    const double alpha = couleur.alphaF() * peintre.opacity();
    const QTransform versLAppareil = peintre.deviceTransform();
    const double echelle = versLAppareil.m11();
    const bool parImage = alpha < 1 && versLAppareil.type() <= QTransform::TxScale && echelle > 0
        && echelle == versLAppareil.m22() && stylo.style() == Qt::SolidLine && stylo.brush().style() == Qt::SolidPattern
        && !stylo.isCosmetic();
    if (!parImage) {
        peintre.save();
        peintre.setPen(stylo);
        peintre.setBrush(Qt::NoBrush);
        peintre.drawRoundedRect(rectangle, rayon, rayon);
        peintre.restore();
        return;
    }
    if (alpha <= 0)
        return;
    // The outline in device pixels, within whole pixels that hold it and its antialiased edge.
    const double epaisseur = stylo.widthF() * echelle;
    const QRectF surLAppareil = versLAppareil.mapRect(rectangle);
    const double marge = epaisseur / 2 + 1;
    const QRect bornes = surLAppareil.adjusted(-marge, -marge, marge, marge).toAlignedRect();
    if (bornes.isEmpty())
        return;
    const QRectF dedans = surLAppareil.translated(-bornes.topLeft());
    const auto q = [](double v) { return int(std::lround(v * 64)); };
    const bool lisse = peintre.testRenderHint(QPainter::Antialiasing);
    const Cle cle{q(dedans.x()), q(dedans.y()), q(dedans.width()), q(dedans.height()), q(rayon * echelle), q(epaisseur),
        couleur.rgb(), lisse};
    auto image = images.constFind(cle);
    if (image == images.cend()) {
        if (images.size() >= gardees)
            images.clear();
        QImage faite(bornes.size(), QImage::Format_ARGB32_Premultiplied);
        faite.fill(Qt::transparent);
        QPainter p(&faite);
        p.setRenderHint(QPainter::Antialiasing, lisse);
        QPen plein = stylo;
        plein.setColor(QColor(couleur.rgb()));
        plein.setWidthF(epaisseur);
        p.setPen(plein);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(dedans, rayon * echelle, rayon * echelle);
        p.end();
        image = images.insert(cle, std::move(faite));
    }
    peintre.save();
    peintre.setOpacity(alpha);
    // Device pixels one for one: the image is laid on as it is, without resampling.
    peintre.setWorldTransform(versLAppareil.inverted(), true);
    peintre.drawImage(bornes.topLeft(), *image);
    peintre.restore();
}
