// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Aide/LienLegal.h"

#include "Views/Kit/Base/AnneauDeFocus.h"
#include "Views/Kit/Base/Dessin.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"

#include <QPainter>

LienLegal::LienLegal(const QString& titre, QWidget* parent) : QAbstractButton(parent)
{
    setText(titre);
    setFont(police(StyleDeTexte::caption2));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    // A title that small shows the focus by its colour too faintly: the ring goes round it.
    AnneauDeFocus::entourer(this, 3);
}

QSize LienLegal::sizeHint() const
{
    const QFontMetrics mesures(font());
    return {mesures.horizontalAdvance(text()), mesures.height()};
}

void LienLegal::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    // The link takes no more room than its title: the keyboard's focus shows in the title itself,
    // underlined in the kit's focus colour.
    const bool focus = focusAuClavier(*this);
    QFont lettres = font();
    lettres.setUnderline(survol_ || focus);
    peintre.setFont(lettres);
    peintre.setPen(focus ? palette().color(QPalette::Highlight)
            : survol_    ? Palette::textePrincipal(palette())
                         : Palette::texteSecondaire(palette()));
    peintre.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, text());
}

void LienLegal::enterEvent(QEnterEvent* evenement)
{
    survol_ = true;
    update();
    QAbstractButton::enterEvent(evenement);
}

void LienLegal::leaveEvent(QEvent* evenement)
{
    survol_ = false;
    update();
    QAbstractButton::leaveEvent(evenement);
}
