// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Travaux/FondArrondi.h"

#include "Views/Kit/Base/Palette.h"

#include <QPainter>
#include <QPainterPath>

// Paints a translucent rounded box behind its content, with a colour worked out at each paint and
// not stored, so a repaint is enough to pick up a new appearance.
FondArrondi::FondArrondi(Teinte teinte, float opacite, qreal rayon, QWidget* parent)
    : QWidget(parent), teinte(teinte), opacite(opacite), rayon(rayon)
{
}

QColor FondArrondi::couleurDuFond() const
{
    // Orange is read straight from the system colours; the other tints go through couleurDeTeinte
    // with this widget.
    const QColor base
        = teinte == Teinte::orange ? Palette::couleur(CouleurSysteme::orange) : couleurDeTeinte(teinte, this);
    return Palette::avecAlpha(base, opacite);
}

void FondArrondi::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    QPainterPath chemin;
    chemin.addRoundedRect(QRectF(rect()), rayon, rayon);
    peintre.fillPath(chemin, couleurDuFond());
}
