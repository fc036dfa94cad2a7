// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Export/BoutonDesServeurs.h"

#include "Views/Kit/Palette.h"
#include "Views/Kit/StylesDeTexte.h"
#include "Views/Kit/Symboles.h"
#include "Views/Kit/VueDeSymbole.h"

#include <QPainter>

BoutonDesServeurs::BoutonDesServeurs(const QString& nom, QWidget* parent) : QAbstractButton(parent), symbole(nom)
{
    setFixedSize(taille);
    setCursor(Qt::ArrowCursor);
}

QColor BoutonDesServeurs::fond() const
{
    if (isDown())
        return Palette::couleur(CouleurDePalette::accentDoux, this);
    if (survole_)
        return Palette::couleur(CouleurDePalette::accentSurvol, this);
    return Palette::couleur(CouleurDePalette::fondDeControle, this);
}

QColor BoutonDesServeurs::bordure() const
{
    return Palette::couleur(survole_ ? CouleurDePalette::accentFort : CouleurDePalette::bordure, this);
}

void BoutonDesServeurs::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    peintre.translate(centre);
    peintre.scale(echelle(), echelle());
    peintre.translate(-centre);
    peintre.setPen(QPen(bordure(), 1));
    peintre.setBrush(fond());
    peintre.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), rayon, rayon);
    const QColor plaque = Palette::superposee(fond(), palette().color(QPalette::Window));
    const QColor couleur
        = Palette::lisibleSur(Palette::couleur(CouleurDePalette::accent, this), plaque, Palette::contrasteDesSymboles);
    const int cote = coteDeSymbole(police(StyleDeTexte::title3, QFont::DemiBold));
    peintre.drawPixmap(QRect((width() - cote) / 2, (height() - cote) / 2, cote, cote),
        Symboles::teinte(symbole, cote, couleur, devicePixelRatioF()));
}

void BoutonDesServeurs::enterEvent(QEnterEvent* evenement)
{
    survole_ = true;
    update();
    QAbstractButton::enterEvent(evenement);
}

void BoutonDesServeurs::leaveEvent(QEvent* evenement)
{
    survole_ = false;
    update();
    QAbstractButton::leaveEvent(evenement);
}
