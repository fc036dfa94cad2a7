// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/PictoTraduire.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

// A speech bubble of 11 × 10 points centred on `centre`, its tail at the bottom left or right.
QPainterPath bulle(QPointF centre, bool queueADroite)
{
    const QRectF corps(centre.x() - 5.5, centre.y() - 5, 11, 8);
    QPainterPath chemin;
    chemin.addRoundedRect(corps, 3.5, 3.5);
    QPainterPath queue;
    const qreal x = queueADroite ? corps.right() - 3.5 : corps.left() + 3.5;
    const qreal pointe = queueADroite ? corps.right() : corps.left();
    queue.moveTo(x - 1.5, corps.bottom() - 0.5);
    queue.lineTo(pointe, corps.bottom() + 2.5);
    queue.lineTo(x + 1.5, corps.bottom() - 0.5);
    queue.closeSubpath();
    return chemin.united(queue);
}

void glyphe(QPainter& p, const QString& texte, QPointF centre, const QColor& couleur)
{
    QFont police = p.font();
    police.setPointSizeF(6);
    police.setPixelSize(6);
    police.setBold(true);
    p.setFont(police);
    p.setPen(couleur);
    p.drawText(QRectF(centre.x() - 5, centre.y() - 5, 10, 8), Qt::AlignCenter, texte);
}

} // namespace

PictoTraduire::PictoTraduire(QWidget* parent) : QWidget(parent)
{
    setFixedSize(20, 17);
    setAccessibleName(QString());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PictoTraduire::paintEvent(QPaintEvent*)
{
    const QColor couleur = palette().color(foregroundRole());
    const qreal ratio = devicePixelRatioF();
    const QPointF milieu(width() / 2.0, height() / 2.0);
    const QPointF derriere = milieu + QPointF(4.5, 3.5);
    const QPointF devant = milieu + QPointF(-4, -3);

    // Behind: drawn on its own layer, then the front bubble's shape cut out of it.
    QImage calque((size() * ratio), QImage::Format_ARGB32_Premultiplied);
    calque.setDevicePixelRatio(ratio);
    calque.fill(Qt::transparent);
    {
        QPainter p(&calque);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(couleur, 1.3));
        p.setBrush(Qt::NoBrush);
        p.drawPath(bulle(derriere, true));
        glyphe(p, QStringLiteral("文"), derriere + QPointF(0, -0.5), couleur);
        p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(Qt::black);
        p.drawPath(bulle(devant, false));
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(QPointF(0, 0), calque);
    p.setPen(QPen(couleur, 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bulle(devant, false));
    glyphe(p, QStringLiteral("A"), devant + QPointF(0, -0.5), couleur);
}
