// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Base/PeintureEnBandes.h"

#include <QList>
#include <QPainter>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <cmath>

bool PeintureEnBandes::parBandes(QPainter& peintre, const QRectF& zone, bool auxBordsEntiers,
    const std::function<void(const QRectF& bande)>& dessiner)
{
    const QTransform versLAppareil = peintre.deviceTransform();
    const double echelle = versLAppareil.m22();
    const double decalage = versLAppareil.dy();
    if (versLAppareil.type() > QTransform::TxScale || echelle < 1 || echelle != std::floor(echelle))
        return false;
    QRectF r = zone.normalized();
    if (auxBordsEntiers) {
        const double echelleX = versLAppareil.m11();
        const double decalageX = versLAppareil.dx();
        if (echelleX <= 0)
            return false;
        r = QRectF(QPointF((std::floor(r.left() * echelleX + decalageX) - decalageX) / echelleX,
                       (std::floor(r.top() * echelle + decalage) - decalage) / echelle),
            QPointF((std::ceil(r.right() * echelleX + decalageX) - decalageX) / echelleX,
                (std::ceil(r.bottom() * echelle + decalage) - decalage) / echelle));
    }
    for (double haut = r.top(); haut < r.bottom();) {
        const double coupure = (std::floor((haut * echelle + decalage) / rangeesParBande) + 1) * rangeesParBande;
        double bas = std::min(r.bottom(), (coupure - decalage) / echelle);
        if (bas <= haut)
            bas = r.bottom();
        dessiner(QRectF(r.left(), haut, r.width(), bas - haut));
        haut = bas;
    }
    return true;
}

void PeintureEnBandes::peindre(QPainter& peintre, const QRectF& zone, const std::function<void()>& dessiner)
{
    QList<QRectF> bandes;
    if (!parBandes(peintre, zone, true, [&](const QRectF& bande) { bandes.append(bande); }) || bandes.size() < 2) {
        dessiner();
        return;
    }
    // Only the cuts between bands clip: beyond the zone's sides and its first and last rows, the
    // clips reach far (whole pixels of the device still), so that nothing one draw would paint is
    // lost, a frame drawn a pixel outside included.
    const QTransform versLAppareil = peintre.deviceTransform();
    const double loinX = double(1 << 10) / versLAppareil.m11();
    const double loinY = double(1 << 10) / versLAppareil.m22();
    for (qsizetype i = 0; i < bandes.size(); ++i) {
        QRectF clip = bandes.at(i).adjusted(-loinX, 0, loinX, 0);
        if (i == 0)
            clip.setTop(clip.top() - loinY);
        if (i == bandes.size() - 1)
            clip.setBottom(clip.bottom() + loinY);
        peintre.save();
        peintre.setClipRect(clip, Qt::IntersectClip);
        dessiner();
        peintre.restore();
    }
}
