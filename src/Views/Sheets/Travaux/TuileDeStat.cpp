// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Travaux/TuileDeStat.h"

#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/StylesDeTexte.h"

#include <QLabel>
#include <QVBoxLayout>

// Stacks a value label over a caption label and tints each one. Later updates go through
// setValeur, which rewrites only the value.
TuileDeStat::TuileDeStat(const QString& valeur, Teinte couleur, const QString& libelle, QWidget* parent)
    : QWidget(parent), valeur_(nouveauLibelle(valeur, StyleDeTexte::title3, QFont::DemiBold, this)),
      libelle_(nouveauLibelle(libelle, StyleDeTexte::caption2, std::nullopt, this))
{
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(1);
    colonne->addWidget(valeur_);
    colonne->addWidget(libelle_);
    teinter(valeur_, couleur);
    teinter(libelle_, Teinte::secondaire);
}

void TuileDeStat::setValeur(const QString& valeur, Teinte couleur)
{
    // Text and tint are compared separately: going from "3" to "4" in the same tint sets the text
    // and leaves the tint alone.
    if (valeur_->text() != valeur)
        valeur_->setText(valeur);
    if (teinteDe(valeur_) != couleur)
        teinter(valeur_, couleur);
}

Teinte TuileDeStat::couleur() const
{
    // Read back from the label, so there is no second copy of the tint to keep in step.
    return teinteDe(valeur_);
}
