// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Dessin.h"

#include <QPainter>
#include <QPainterPath>

void peindreFormeArrondie(
    QPainter& peintre, const QRect& rectangle, qreal rayon, const QColor& fond, const QColor& bordure)
{
    peintre.save();
    peintre.setRenderHint(QPainter::Antialiasing);
    QPainterPath forme;
    forme.addRoundedRect(QRectF(rectangle), rayon, rayon);
    peintre.fillPath(forme, fond);
    const qreal r = qMax<qreal>(0, rayon - 0.5);
    QPainterPath bord;
    bord.addRoundedRect(QRectF(rectangle).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
    QPen trait(bordure, 1.0);
    trait.setCapStyle(Qt::FlatCap);
    trait.setJoinStyle(Qt::MiterJoin);
    peintre.setPen(trait);
    peintre.setBrush(Qt::NoBrush);
    peintre.drawPath(bord);
    peintre.restore();
}
