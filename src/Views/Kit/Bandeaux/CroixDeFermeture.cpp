// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Bandeaux/CroixDeFermeture.h"

#include "Views/Kit/Base/Dessin.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Base/VueDeSymbole.h"

#include <QPainter>

CroixDeFermeture::CroixDeFermeture(QWidget* parent) : QAbstractButton(parent)
{
    setFont(police(StyleDeTexte::caption, QFont::DemiBold));
    setFixedSize(cote, cote);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::TabFocus);
    repeindreAuSurvol(this);
}

int CroixDeFermeture::coteDeLaCroix() const
{
    // The symbol's cross covers about three quarters of the text's size.
    return qBound(coteMinimal, qRound(coteDeSymbole(font()) * 0.75), cote - 8);
}

void CroixDeFermeture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF carre(0, 0, width(), height());
    peindreEtatDeBouton(p, *this, carre, 5);
    if (!isEnabled())
        p.setOpacity(opaciteInactive);
    const qreal c = coteDeLaCroix();
    const QColor encre = isDown() ? Palette::textePrincipal(palette()) : Palette::texteSecondaire(palette());
    // Semibold: a stroke of a sixth of the cross, never below 1.5 points.
    peindreCroix(p, QRectF(carre.center() - QPointF(c / 2, c / 2), QSizeF(c, c)), encre, qMax(1.5, c / 6.0));
}
