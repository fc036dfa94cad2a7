// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/GroupeDeReglages.h"

#include "Views/Kit/Apparence.h"
#include "Views/Kit/Libelles.h"
#include "Views/Kit/Palette.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The card: a rounded fill in `surface` under a 1-point border.
class Carte : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        peintre.setPen(QPen(Palette::couleur(CouleurDePalette::bordure, this), 1));
        peintre.setBrush(Palette::couleur(CouleurDePalette::surface, this));
        peintre.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

// A thin rule between two rows.
class Filet : public QWidget {
public:
    explicit Filet(QWidget* parent = nullptr) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Palette::couleur(CouleurDePalette::bordure, this));
    }
};

} // namespace

GroupeDeReglages::GroupeDeReglages(const QString& entete, QWidget* parent)
    : QWidget(parent), entete_(nouveauLibelle(entete, StyleDeTexte::headline)), carte_(new Carte),
      lignes(new QVBoxLayout(carte_)), colonne(new QVBoxLayout(this))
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
    if ((evenement->type() == QEvent::ShowToParent || evenement->type() == QEvent::HideToParent)
        && rangees_.contains(objet))
        placerLesFilets();
    return QWidget::eventFilter(objet, evenement);
}

void GroupeDeReglages::placerLesFilets()
{
    bool unAuDessus = false;
    for (qsizetype i = 0; i < rangees_.size(); ++i) {
        const bool montree = !rangees_.at(i)->isHidden();
        if (filets.at(i) != nullptr)
            filets.at(i)->setVisible(montree && unAuDessus);
        unAuDessus = unAuDessus || montree;
    }
}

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
