// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Barre/IconeDesReglages.h"

#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/Symboles.h"

#include <QPainter>

namespace {

// Paints the settings gear and, on request, a coloured dot over its top right corner. `setPoint`
// stores the dot's kind and schedules a repaint, in which `paintEvent` reads it. The widget is
// fixed at 19 by 18, larger than the 16-point gear, so that the overhanging dot is not clipped.
constexpr int coteDuSymbole = 16;
constexpr int diametre = 8;
constexpr int aDroite = 3;
constexpr int enHaut = 2;

} // namespace

IconeDesReglages::IconeDesReglages(QWidget* parent) : QWidget(parent), cote(coteDuSymbole)
{
    setFixedSize(sizeHint());
}

void IconeDesReglages::setPoint(PointDesReglages point)
{
    if (point == point_)
        return;
    point_ = point;
    update();
}

QRect IconeDesReglages::cadreDuPoint() const
{
    // The left edge is 16 + 3 − 8 = 11, so the dot ends at 19, the widget's right edge.
    return {cote + aDroite - diametre, 0, diametre, diametre};
}

QSize IconeDesReglages::sizeHint() const
{
    return {cote + aDroite, cote + enHaut};
}

void IconeDesReglages::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    QColor encre = Palette::textePrincipal(palette());
    // Disabling fades the gear alone; the dot keeps its full colour.
    if (!isEnabled())
        encre.setAlphaF(encre.alphaF() * 0.4f);
    peintre.drawPixmap(0, enHaut, Symboles::teinte(QStringLiteral("gearshape"), cote, encre, devicePixelRatioF()));
    if (point_ == PointDesReglages::aucun)
        return;
    const QColor couleur = point_ == PointDesReglages::accent ? Palette::couleur(CouleurDePalette::accent, this)
                                                              : Palette::couleur(CouleurSysteme::orange);
    peintre.setPen(Qt::NoPen);
    peintre.setBrush(couleur);
    peintre.drawEllipse(cadreDuPoint());
}
