// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/CroixDeFermeture.h"

#include "Views/Kit/Palette.h"
#include "Views/Kit/StylesDeTexte.h"
#include "Views/Kit/Symboles.h"
#include "Views/Kit/VueDeSymbole.h"

#include <QPainter>

CroixDeFermeture::CroixDeFermeture(QWidget* parent) : QAbstractButton(parent)
{
    setFont(police(StyleDeTexte::caption, QFont::DemiBold));
    setFixedSize(cote, cote);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::TabFocus);
}

void CroixDeFermeture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int symbole = coteDeSymbole(font());
    p.drawPixmap((cote - symbole) / 2, (cote - symbole) / 2,
        Symboles::teinte(QStringLiteral("xmark"), symbole, Palette::texteSecondaire(palette()), devicePixelRatioF()));
}
