// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Disposition/PoigneeDeColonne.h"

#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Disposition/VueDeGlissement.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

PoigneeDeColonne::PoigneeDeColonne(
    double largeur, Cote cote, double minimum, double maximum, double origine, QWidget* parent)
    : QWidget(parent), largeur_(largeur), zone_(new VueDeGlissement(this))
{
    setFixedWidth(largeurDeLaZone);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto* pleine = new QHBoxLayout(this);
    pleine->setContentsMargins(0, 0, 0, 0);
    pleine->addWidget(zone_);
    zone_->lire = [this] { return largeur_; };
    zone_->poser = [this](double nouvelle) {
        largeur_ = nouvelle;
        Q_EMIT largeurChangee(nouvelle);
    };
    zone_->sens = cote == Cote::gauche ? 1 : -1;
    zone_->minimum = minimum;
    zone_->maximum = std::max(minimum, maximum);
    zone_->origine = origine;
}

void PoigneeDeColonne::setLargeur(double largeur)
{
    largeur_ = largeur;
}

void PoigneeDeColonne::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    // The divider line in the middle of the zone.
    peintre.fillRect(QRect(width() / 2, 0, 1, height()), Palette::couleur(CouleurDePalette::bordure, this));
    // The grip: a capsule centred on the line.
    QRectF prise(QPointF(0, 0), QSizeF(tailleDeLaPrise));
    prise.moveCenter(QRectF(rect()).center());
    QPainterPath capsule;
    capsule.addRoundedRect(prise, prise.width() / 2, prise.width() / 2);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.fillPath(capsule, Palette::couleur(CouleurDePalette::poignee, this));
}
