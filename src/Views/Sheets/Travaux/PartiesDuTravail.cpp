// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Travaux/PartiesDuTravail.h"

#include "Views/Sheets/Travaux/EtatDuTravail.h"
#include "Views/Sheets/Travaux/SectionDesEchecs.h"
#include "Views/Sheets/Travaux/VueDeFin.h"
#include "Views/Sheets/Travaux/VueDeProgression.h"

#include <QVBoxLayout>

// Builds the stacked parts of a run's sheet once, then switches between them by visibility alone:
// after each call of montrer, exactly one of progress, end and set-up is shown. The failures stay
// outside that choice, so the caller shows or hides them itself.
PartiesDuTravail PartiesDuTravail::construire(
    QWidget* contenu, QVBoxLayout* colonne, const QString& termine, bool avecRestantes)
{
    PartiesDuTravail parties{};
    parties.progression = new VueDeProgression(contenu);
    parties.fin = new VueDeFin(termine, avecRestantes, contenu);
    parties.reglage = new QWidget(contenu);
    parties.echecs = new SectionDesEchecs(contenu);
    colonne->addWidget(parties.progression);
    colonne->addWidget(parties.fin);
    colonne->addWidget(parties.reglage);
    colonne->addWidget(parties.echecs);
    colonne->addStretch(1);

    // Constructed on reglage, so it becomes that widget's layout; it starts empty, for the sheet
    // to fill.
    parties.colonneDuReglage = new QVBoxLayout(parties.reglage);
    parties.colonneDuReglage->setContentsMargins(0, 0, 0, 0);
    parties.colonneDuReglage->setSpacing(16);
    return parties;
}

bool PartiesDuTravail::montrer(const EtatDuTravail& etat, bool lancee) const
{
    progression->setVisible(etat.enCours);
    if (etat.enCours)
        progression->setEtat(etat);
    // A run in progress wins over lancee, and a part that is hidden keeps its last state.
    fin->setVisible(!etat.enCours && lancee);
    if (!etat.enCours && lancee)
        fin->setEtat(etat);
    const bool avecReglage = !etat.enCours && !lancee;
    reglage->setVisible(avecReglage);
    return avecReglage;
}
