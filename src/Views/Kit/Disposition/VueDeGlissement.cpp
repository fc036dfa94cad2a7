// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Disposition/VueDeGlissement.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

double largeurGlissee(double depart, double sens, double deplacement, double minimum, double maximum)
{
    const double v = std::round(depart + sens * deplacement);
    return std::min(std::max(v, minimum), maximum);
}

VueDeGlissement::VueDeGlissement(QWidget* parent) : QWidget(parent)
{
    // The desktop's cursor set has one column resize shape, pointing both ways. Clicks in an
    // inactive window reach the widget as any other, so a drag starts with the activating click.
    setCursor(Qt::SplitHCursor);
}

void VueDeGlissement::mousePressEvent(QMouseEvent* evenement)
{
    if (evenement->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(evenement);
        return;
    }
    depart_ = Depart{evenement->scenePosition().x(), lire()};
}

void VueDeGlissement::mouseMoveEvent(QMouseEvent* evenement)
{
    if (!depart_)
        return;
    const double v
        = largeurGlissee(depart_->largeur, sens, evenement->scenePosition().x() - depart_->x, minimum, maximum);
    if (v != lire())
        poser(v);
}

void VueDeGlissement::mouseReleaseEvent(QMouseEvent* evenement)
{
    if (evenement->button() == Qt::LeftButton)
        depart_.reset();
}

void VueDeGlissement::mouseDoubleClickEvent(QMouseEvent* evenement)
{
    // The first click of the pair has already started and ended a drag; the second only puts the
    // starting width back.
    if (evenement->button() == Qt::LeftButton)
        poser(origine);
}
