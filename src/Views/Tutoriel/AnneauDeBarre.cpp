// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Tutoriel/AnneauDeBarre.h"

#include "Views/Kit/Base/Palette.h"

#include <QPainter>

// Draws an accent-coloured ring and nothing else: clicks pass through, it takes no focus, and
// without a background what lies beneath stays visible.
AnneauDeBarre::AnneauDeBarre(QWidget* fenetre) : QWidget(fenetre)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("anneauDeBarre"));
}

void AnneauDeBarre::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    QPen trait(Palette::couleur(CouleurDePalette::accent, this), 2);
    peintre.setPen(trait);
    peintre.setBrush(Qt::NoBrush);
    // The pen reaches 1 point either side of its path, so the inset of 2 keeps the whole line
    // inside the widget.
    peintre.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 8, 8);
}
