// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Indicateurs/RoueDActivite.h"

#include <QAbstractButton>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

RoueDActivite::RoueDActivite(QAbstractButton* bouton)
    : QObject(bouton), bouton(bouton), tour(new QVariantAnimation(this))
{
    tour->setStartValue(0.0);
    tour->setEndValue(360.0);
    tour->setDuration(dureeDUnTourMs);
    tour->setLoopCount(-1);
    connect(
        tour, &QVariantAnimation::valueChanged, this, [this](const QVariant& angle) { dessiner(angle.toDouble()); });
}

void RoueDActivite::demarrer()
{
    if (tourne())
        return;
    dessiner(0);
    tour->start();
}

void RoueDActivite::arreter()
{
    if (!tourne())
        return;
    tour->stop();
    bouton->setIcon(QIcon());
}

bool RoueDActivite::tourne() const
{
    return tour->state() == QAbstractAnimation::Running;
}

QPixmap RoueDActivite::image(double angle, int cote, const QColor& couleur, qreal ratio)
{
    QPixmap image(QSize(cote, cote) * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double trait = std::max(1.5, cote / 8.0);
    const QRectF cercle = QRectF(0, 0, cote, cote).adjusted(trait, trait, -trait, -trait);
    QColor piste = couleur;
    piste.setAlphaF(0.2f * couleur.alphaF());
    p.setPen(QPen(piste, trait));
    p.drawEllipse(cercle);
    p.setPen(QPen(couleur, trait, Qt::SolidLine, Qt::RoundCap));
    // A quarter of a turn, going clockwise (Qt counts angles anticlockwise, in sixteenths).
    p.drawArc(cercle, int(std::lround((90 - angle) * 16)), -90 * 16);
    return image;
}

void RoueDActivite::dessiner(double angle)
{
    const int cote = bouton->fontMetrics().height();
    bouton->setIconSize(QSize(cote, cote));
    // In the colour of the text beside it, the button being usable or not (a test in progress
    // disables it): the desktop's greyed icon would not show on a dark ground.
    QIcon icone;
    icone.addPixmap(image(angle, cote, bouton->palette().color(QPalette::Active, QPalette::ButtonText),
                        bouton->devicePixelRatioF()),
        QIcon::Normal);
    icone.addPixmap(image(angle, cote, bouton->palette().color(QPalette::Disabled, QPalette::ButtonText),
                        bouton->devicePixelRatioF()),
        QIcon::Disabled);
    bouton->setIcon(icone);
}
