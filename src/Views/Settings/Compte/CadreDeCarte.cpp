// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/Compte/CadreDeCarte.h"

#include "Views/Kit/Base/Dessin.h"
#include "Views/Kit/Base/Palette.h"

#include <QPainter>
#include <QVBoxLayout>

// Gives the account cards one shared look: a padded column that derived cards fill through
// `colonne()`, and a frame painted behind it.
CadreDeCarte::CadreDeCarte(QWidget* parent) : QWidget(parent), colonne_(new QVBoxLayout(this))
{
    colonne_->setContentsMargins(marge, marge, marge, marge);
    colonne_->setSpacing(espacement);
    // Keeps the content at the top when the card is taller than it needs.
    colonne_->setAlignment(Qt::AlignTop);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void CadreDeCarte::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    peindreFormeArrondie(p, rect(), rayon, Palette::couleur(CouleurDePalette::fond, this),
        Palette::couleur(CouleurDePalette::bordure, this));
}
