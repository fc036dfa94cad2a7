// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/PageVideDesReglages.h"

#include "Views/Kit/Base/Palette.h"

#include <QPainter>

// Fills the whole page, looking the colour up again at each paint.
void PageVideDesReglages::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Palette::couleur(CouleurDePalette::surface, this));
}
