// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Travaux/ImportEnCours.h"

#include "Files/Import/ImportService.h"
#include "Models/Formats/Formats.h"
#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Sheets/Travaux/CompteurRoulant.h"
#include "Views/Sheets/Travaux/Teintes.h"
#include "platform/Observation/SuiviContinu.h"

#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Shows an import's counter and lets the user ask it to stop. rafraichir sets the counter and the
// button from the service's counts and `arretDemande_`; it runs under suivreEnContinu and once
// more straight after the click. placer hangs the sheet from its window when it is shown, and
// again when eventFilter sees that window move or change size. No default button and no cancel
// action are set, which is why Return and Escape have no effect.
ImportEnCours::ImportEnCours(ImportService& progression, QWidget* parent)
    : FeuilleDeTravail(parent), progression(progression), roue_(new QProgressBar(this)),
      titre_(nouveauLibelle(
          traduire(u"Import en cours, veuillez patienter"_s), StyleDeTexte::title3, QFont::DemiBold, this)),
      compteur_(new CompteurRoulant(this)), arreter_(bouton({}))
{
    compteur_->setFont(police(StyleDeTexte::callout));
    setFixedWidth(largeur);
    // A sheet of its window, not a window of its own with buttons that would do nothing.
    setWindowFlag(Qt::FramelessWindowHint);
    // Watches the top-level window, because `parent` may be a child widget that does not move when
    // its window does.
    if (parent != nullptr)
        parent->window()->installEventFilter(this);
    // A busy indicator: a bar without range.
    roue_->setRange(0, 0);
    roue_->setTextVisible(false);
    roue_->setFixedWidth(160);
    // bouton() returns a button without a parent.
    arreter_->setParent(this);
    arreter_->setToolTip(traduire(u"Les photos déjà importées restent dans la bibliothèque."_s));
    arreter_->setFont(police(StyleDeTexte::callout));
    teinter(compteur_, Teinte::secondaire);

    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(32, 32, 32, 32);
    colonne->setSpacing(18);
    colonne->addWidget(roue_, 0, Qt::AlignHCenter);
    auto* textes = new QVBoxLayout;
    textes->setSpacing(6);
    textes->addWidget(titre_, 0, Qt::AlignHCenter);
    textes->addWidget(compteur_, 0, Qt::AlignHCenter);
    colonne->addLayout(textes);
    colonne->addWidget(arreter_, 0, Qt::AlignHCenter);
    suivreLApparence(this, [this] { reteindre(this); });

    connect(arreter_, &QPushButton::clicked, this, [this] {
        // The flag goes up before the service is told and is not lowered again, so a sheet passes
        // on one request at most.
        if (arretDemande_)
            return;
        arretDemande_ = true;
        this->progression.setArretDemande(true);
        // `arretDemande_` is a plain member, so its change has to be shown by a direct call.
        rafraichir();
    });
    suivreEnContinu(this, [this] { rafraichir(); });
}

bool ImportEnCours::eventFilter(QObject* objet, QEvent* evenement)
{
    // A hidden sheet is left alone, as showEvent places it when it opens. The event still goes on
    // to the window.
    if (isVisible() && (evenement->type() == QEvent::Move || evenement->type() == QEvent::Resize))
        placer();
    return FeuilleDeTravail::eventFilter(objet, evenement);
}

void ImportEnCours::showEvent(QShowEvent* evenement)
{
    FeuilleDeTravail::showEvent(evenement);
    placer();
}

void ImportEnCours::paintEvent(QPaintEvent* evenement)
{
    FeuilleDeTravail::paintEvent(evenement);
    QPainter peintre(this);
    peintre.setPen(Palette::couleur(CouleurDePalette::bordure, this));
    // With a one-pixel pen, drawRect reaches one pixel past the rectangle's width and height. At
    // 420 wide, the reduced rectangle puts the right edge on column 419, the last one visible.
    peintre.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ImportEnCours::placer()
{
    QWidget* hote = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    if (hote == nullptr)
        return;
    // The size must be settled first, since the centring below uses width().
    adjustSize();
    // Below the menu bar and the tool bar: from the top of the window's content.
    int haut = 0;
    if (auto* principale = qobject_cast<QMainWindow*>(hote); principale && principale->centralWidget())
        haut = principale->centralWidget()->y();
    // The sheet is a window itself, so move() needs screen coordinates. In a window 1000 wide, a
    // sheet of 420 starts at (1000 - 420) / 2 = 290 from the left.
    const QPoint origine = hote->mapToGlobal(QPoint((hote->width() - width()) / 2, haut));
    move(origine);
}

QString ImportEnCours::texteDuCompteur(qsizetype importes, qsizetype total)
{
    if (total < 1)
        return traduire(u"Lecture du dossier…"_s);
    // The smaller count is shown, so 12 imported out of 10 reads as 10 out of 10.
    return formaterTraduit(u"%@ sur %@"_s, {nombreFormate(std::min(importes, total)), nombreFormate(total)});
}

void ImportEnCours::rafraichir()
{
    compteur_->setText(texteDuCompteur(progression.importedCount(), progression.totalToImport()));
    arreter_->setText(arretDemande_ ? traduire(u"Arrêt en cours…"_s) : traduire(u"Arrêter l'import"_s));
    arreter_->setEnabled(!arretDemande_);
}
