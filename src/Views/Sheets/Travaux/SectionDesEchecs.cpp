// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Travaux/SectionDesEchecs.h"
#include "Views/Kit/Base/Apparence.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Sheets/Travaux/DelegueDEchec.h"
#include "Views/Sheets/Travaux/ModeleDesEchecs.h"
#include "Views/Sheets/Travaux/Teintes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Shows a run's failures in a list whose fixed height follows its rows. setEchecs hands the
// failures to the model, whose signals lead to ajusterLaHauteur; a resize leads there too, since
// the height of a row is computed for a given width. The button only emits relancer, and the new
// run is left to the receiver.
SectionDesEchecs::SectionDesEchecs(QWidget* parent)
    : QWidget(parent), toutRelancer_(new QPushButton(traduire(u"Tout relancer"_s), this)),
      explication_(nouveauLibelle({}, StyleDeTexte::caption, std::nullopt, this)), liste_(new QListView(this)),
      modele_(new ModeleDesEchecs(this))
{
    toutRelancer_->setFont(police(StyleDeTexte::callout));
    // Inside a dialog a push button is auto-default unless told otherwise, and could then take
    // Return from the sheet's main button.
    toutRelancer_->setAutoDefault(false);
    explication_->setWordWrap(true);
    teinter(explication_, Teinte::secondaire);

    liste_->setModel(modele_);
    liste_->setItemDelegate(new DelegueDEchec(liste_));
    liste_->setFrameShape(QFrame::NoFrame);
    // Rows differ in height with their message; uniform sizes would make the view apply one row's
    // size to all.
    liste_->setUniformItemSizes(false);
    // Lays the rows out again when the width changes, as their heights depend on it.
    liste_->setResizeMode(QListView::Adjust);
    liste_->setSelectionMode(QAbstractItemView::NoSelection);
    liste_->setFocusPolicy(Qt::NoFocus);
    liste_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    liste_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With neither the viewport nor the list filled, the background of the sheet shows through.
    liste_->viewport()->setAutoFillBackground(false);
    liste_->setAutoFillBackground(false);

    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(8);
    auto* tete = new QHBoxLayout;
    tete->addWidget(nouveauLibelle(traduire(u"Échecs"_s), StyleDeTexte::callout, QFont::DemiBold, this));
    tete->addStretch(1);
    tete->addWidget(toutRelancer_);
    colonne->addLayout(tete);
    colonne->addWidget(explication_);
    colonne->addWidget(liste_);
    connect(toutRelancer_, &QPushButton::clicked, this, &SectionDesEchecs::relancer);
    connect(modele_, &QAbstractItemModel::rowsInserted, this, &SectionDesEchecs::ajusterLaHauteur);
    connect(modele_, &QAbstractItemModel::modelReset, this, &SectionDesEchecs::ajusterLaHauteur);
    // Standing alone (outside a sheet), the view gives its children their tints again itself.
    suivreLApparence(this, [this] { reteindre(this); });
}

void SectionDesEchecs::setEchecs(const QList<EchecAffiche>& echecs, const QString& explication, bool enCours)
{
    modele_->setEchecs(echecs);
    if (explication_->text() != explication)
        explication_->setText(explication);
    // No retry can be asked for from here while a run is going on.
    toutRelancer_->setEnabled(!enCours);
}

void SectionDesEchecs::resizeEvent(QResizeEvent* evenement)
{
    QWidget::resizeEvent(evenement);
    ajusterLaHauteur();
}

void SectionDesEchecs::ajusterLaHauteur()
{
    // The rows' own height up to the cap: only the first rows are measured.
    const int largeur = std::max(1, liste_->viewport()->width());
    int hauteur = 0;
    // Stopping at the cap keeps this cheap for thousands of failures. With rows 50 high, five make
    // 250, the sixth makes 300 and ends the loop, and the clamp below brings the result to 260.
    for (int ligne = 0; ligne < modele_->rowCount() && hauteur < hauteurMaximale; ++ligne)
        hauteur += DelegueDEchec::disposer(largeur, modele_->echecs().at(ligne).message).hauteur;
    // Without failures the height is 0, so the list takes no room.
    liste_->setFixedHeight(std::clamp(hauteur, 0, hauteurMaximale));
}
