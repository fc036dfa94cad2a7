// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Base/VueDeSymbole.h"

#include "Views/Kit/Base/Dessin.h"
#include "Views/Kit/Base/Symboles.h"

#include <QFontInfo>
#include <QPainter>

int coteDeSymbole(const QFont& police)
{
    return qMax(1, QFontInfo(police).pixelSize());
}

VueDeSymbole::VueDeSymbole(const QString& nomSysteme, const QFont& police, Coloriste couleur, QWidget* parent)
    : QWidget(parent), nom_(nomSysteme), cote(coteDeSymbole(police)), couleur_(std::move(couleur))
{
    setFixedSize(cote, cote);
}

void VueDeSymbole::setNom(const QString& nomSysteme)
{
    nom_ = nomSysteme;
    update();
}

void VueDeSymbole::setCouleur(Coloriste couleur)
{
    couleur_ = std::move(couleur);
    update();
}

QSize VueDeSymbole::sizeHint() const
{
    return {cote, cote};
}

void VueDeSymbole::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!isEnabled())
        p.setOpacity(opaciteInactive);
    p.drawPixmap(0, 0, Symboles::teinte(nom_, cote, couleur_(this), devicePixelRatioF()));
}
