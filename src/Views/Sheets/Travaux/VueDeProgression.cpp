// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Travaux/VueDeProgression.h"
#include "Views/Kit/Base/Apparence.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Sheets/Travaux/EtatDuTravail.h"
#include "Views/Sheets/Travaux/NoteASymbole.h"
#include "Views/Sheets/Travaux/RangeeDeTuiles.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// Shows a running job from successive states. The constructor builds the fixed rows once and hides
// the optional ones; setEtat then rewrites them in place, so each call replaces what the one
// before it showed. The names in flight are kept nowhere but in the labels of noms_: nomsEnCours
// reads them back, and setEtat compares them with the new names to know whether to rebuild.
constexpr int pas = 1000;
} // namespace

VueDeProgression::VueDeProgression(QWidget* parent)
    : QWidget(parent), barre_(new QProgressBar(this)),
      compteur_(nouveauLibelle({}, StyleDeTexte::callout, std::nullopt, this)), tuiles_(new RangeeDeTuiles(true, this)),
      tempsRestant_(new NoteASymbole(u"clock"_s, StyleDeTexte::caption, Teinte::secondaire, this)),
      ralentissement_(new NoteASymbole(u"tortoise"_s, StyleDeTexte::caption, Teinte::orange, this)),
      enCours_(new QWidget(this)), noms_(new QVBoxLayout)
{
    barre_->setRange(0, pas);
    barre_->setTextVisible(false);
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(14);
    auto* haut = new QVBoxLayout;
    haut->setSpacing(4);
    haut->addWidget(barre_);
    haut->addWidget(compteur_);
    colonne->addLayout(haut);
    colonne->addWidget(tuiles_);
    colonne->addWidget(tempsRestant_);
    colonne->addWidget(ralentissement_);
    auto* enCours = new QVBoxLayout(enCours_);
    enCours->setContentsMargins(0, 0, 0, 0);
    enCours->setSpacing(3);
    auto* titre = nouveauLibelle(traduire(u"En cours"_s), StyleDeTexte::caption, QFont::Medium, enCours_);
    teinter(titre, Teinte::secondaire);
    enCours->addWidget(titre);
    noms_->setSpacing(3);
    enCours->addLayout(noms_);
    colonne->addWidget(enCours_);
    teinter(compteur_, Teinte::principale);
    tempsRestant_->hide();
    ralentissement_->hide();
    // The "En cours" title lives inside enCours_ too, so hiding this one widget hides the title
    // with the names.
    enCours_->hide();
    // Standing alone (outside a sheet), the view gives its children their tints again itself.
    suivreLApparence(this, [this] { reteindre(this); });
}

void VueDeProgression::setEtat(const EtatDuTravail& etat)
{
    // Clamped first, because QProgressBar ignores a value outside its range and would keep the old
    // one: 0.4567 gives 457 of 1000, and 1.2 gives 1000.
    barre_->setValue(int(std::lround(std::clamp(etat.progress, 0.0, 1.0) * pas)));
    // Failures count as dealt with: 7 completed and 2 failed out of 10 show 9 of 10.
    compteur_->setText(formaterTraduit(u"%d sur %d"_s, {etat.completed + etat.failed, etat.total}));
    tuiles_->setEtat(etat);
    tempsRestant_->setVisible(etat.remainingTimeText.has_value());
    tempsRestant_->setTexte(etat.remainingTimeText.value_or(QString()));
    ralentissement_->setVisible(etat.throttleNotice.has_value());
    ralentissement_->setTexte(etat.throttleNotice.value_or(QString()));

    // Keeps the end of the list: with 8 names the cut starts at 2 and leaves six; with 4 the start
    // would be -2, so it is held at 0 and all four stay.
    const QStringList noms
        = etat.currentFileNames.mid(std::max<qsizetype>(0, etat.currentFileNames.size() - nomsMontres));
    if (noms != nomsEnCours()) {
        // takeAt gives back the layout item only; its label is still a child of enCours_ and would
        // stay on screen if it were not deleted as well.
        while (QLayoutItem* element = noms_->takeAt(0)) {
            delete element->widget();
            delete element;
        }
        for (const QString& nom : noms) {
            auto* libelle = nouveauLibelle(nom, StyleDeTexte::caption2, std::nullopt, enCours_);
            // A long file name must not widen the view: the label's own width is ignored and it
            // may shrink to 1.
            libelle->setMinimumWidth(1);
            libelle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            teinter(libelle, Teinte::secondaire);
            noms_->addWidget(libelle);
        }
    }
    enCours_->setVisible(!noms.isEmpty());
}

QStringList VueDeProgression::nomsEnCours() const
{
    // setEtat compares this list with the new names, so the labels must hold each name exactly as
    // given, in layout order.
    QStringList noms;
    for (int i = 0; i < noms_->count(); ++i)
        if (auto* libelle = qobject_cast<QLabel*>(noms_->itemAt(i)->widget()))
            noms.append(libelle->text());
    return noms;
}
