// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Disposition/Filet.h"

#include "Views/Kit/Base/Palette.h"

#include <QPainter>

Filet::Filet(Qt::Orientation sens, QWidget* parent) : QWidget(parent)
{
    if (sens == Qt::Vertical)
        setFixedWidth(1);
    else
        setFixedHeight(1);
}

void Filet::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Palette::couleur(CouleurDePalette::bordure, this));
}
