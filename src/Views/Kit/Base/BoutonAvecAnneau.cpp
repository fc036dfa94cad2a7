// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Base/BoutonAvecAnneau.h"

#include "Views/Kit/Base/AnneauDeFocus.h"
#include "Views/Kit/Base/Dessin.h"

#include <QPainter>

BoutonAvecAnneau::BoutonAvecAnneau(const QString& texte, qreal rayon, QWidget* parent)
    : QPushButton(texte, parent), rayon(rayon)
{
}

void BoutonAvecAnneau::paintEvent(QPaintEvent* evenement)
{
    QPushButton::paintEvent(evenement);
    // A button with a ring around it (a prominent one) draws none inside.
    if (AnneauDeFocus::de(this) != nullptr)
        return;
    QPainter peintre(this);
    peindreAnneauDeFocus(peintre, *this, QRectF(rect()), rayon);
}
