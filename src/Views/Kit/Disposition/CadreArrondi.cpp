// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Disposition/CadreArrondi.h"

#include "Views/Kit/Base/Palette.h"

#include <QPainter>

CadreArrondi::CadreArrondi(std::optional<CouleurDePalette> fond, qreal rayon, QWidget* parent)
    : QWidget(parent), fond(fond), rayon(rayon)
{
}

void CadreArrondi::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(QPen(Palette::couleur(CouleurDePalette::bordure, this), 1));
    if (fond)
        peintre.setBrush(Palette::couleur(*fond, this));
    else
        peintre.setBrush(Qt::NoBrush);
    peintre.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), rayon, rayon);
}
