// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/GroupeDeReglages.h"

#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Disposition/CadreArrondi.h"
#include "Views/Kit/Disposition/Filet.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Lays out a settings group as one column: the header, the card, then whatever setPied adds below.
// Each row reaches the card through ajouter, which also records it and watches it for being shown
// or hidden. Each such change leads to placerLesFilets, which works out every rule again from the
// rows' present state. The card starts hidden and appears with the first row; an empty header
// stays hidden.
GroupeDeReglages::GroupeDeReglages(const QString& entete, QWidget* parent)
    : QWidget(parent), entete_(nouveauLibelle(entete, StyleDeTexte::headline)),
      carte_(new CadreArrondi(CouleurDePalette::surface, 8)), lignes(new QVBoxLayout(carte_)),
      colonne(new QVBoxLayout(this))
{
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(6);
    colonne->addWidget(entete_);
    colonne->addWidget(carte_);
    lignes->setContentsMargins(12, 8, 12, 8);
    lignes->setSpacing(8);
    carte_->hide();
    entete_->setVisible(!entete.isEmpty());
}

void GroupeDeReglages::ajouter(QWidget* rangee)
{
    // The first row gets a null entry, so that index i means the same row in both lists.
    QWidget* filet = rangees_.isEmpty() ? nullptr : new Filet;
    if (filet != nullptr)
        lignes->addWidget(filet);
    lignes->addWidget(rangee);
    rangees_.append(rangee);
    filets.append(filet);
    rangee->installEventFilter(this);
    carte_->show();
    placerLesFilets();
}

bool GroupeDeReglages::eventFilter(QObject* objet, QEvent* evenement)
{
    // These two events report a change of the row's own state. The rules are not watched, so
    // showing or hiding one here does not loop back.
    if ((evenement->type() == QEvent::ShowToParent || evenement->type() == QEvent::HideToParent)
        && rangees_.contains(objet))
        placerLesFilets();
    return QWidget::eventFilter(objet, evenement);
}

void GroupeDeReglages::placerLesFilets()
{
    // With rows shown, hidden, shown, the second rule is hidden and the third shown; with the
    // first row hidden, the second row loses its rule.
    bool unAuDessus = false;
    for (qsizetype i = 0; i < rangees_.size(); ++i) {
        // A row whose page is merely off screen is not hidden in this sense, so the rules can be
        // placed before the page appears.
        const bool montree = !rangees_.at(i)->isHidden();
        if (filets.at(i) != nullptr)
            filets.at(i)->setVisible(montree && unAuDessus);
        unAuDessus = unAuDessus || montree;
    }
}

// Returns the whole row, not the control: hiding it takes away the caption, the control and the
// rule together.
QWidget* GroupeDeReglages::ajouterLigne(const QString& libelle, QWidget* controle)
{
    auto* rangee = new QWidget;
    auto* ligne = new QHBoxLayout(rangee);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->addWidget(nouveauLibelle(libelle, StyleDeTexte::body));
    ligne->addStretch(1);
    ligne->addWidget(controle);
    ajouter(rangee);
    return rangee;
}

void GroupeDeReglages::setPied(QWidget* pied)
{
    colonne->addWidget(pied);
}
