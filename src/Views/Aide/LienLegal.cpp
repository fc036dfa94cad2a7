// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Aide/LienLegal.h"

#include "Views/Kit/Base/Dessin.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"

#include <QPainter>

namespace {

// The room around the title for the focus ring.
constexpr QMargins autourDuTitre(3, 2, 3, 2);

} // namespace

LienLegal::LienLegal(const QString& titre, QWidget* parent) : QAbstractButton(parent)
{
    setText(titre);
    setFont(police(StyleDeTexte::caption2));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
}

QSize LienLegal::sizeHint() const
{
    const QFontMetrics mesures(font());
    return QSize(mesures.horizontalAdvance(text()), mesures.height()).grownBy(autourDuTitre);
}

void LienLegal::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    QFont lettres = font();
    lettres.setUnderline(survol_);
    peintre.setFont(lettres);
    peintre.setPen(survol_ ? Palette::textePrincipal(palette()) : Palette::texteSecondaire(palette()));
    peintre.drawText(rect().marginsRemoved(autourDuTitre), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, text());
    peindreAnneauDeFocus(peintre, *this, rect(), 4);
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
