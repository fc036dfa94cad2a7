// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Suivi/BadgeDesTravaux.h"

#include "Runs/AnalysisCoordinator.h"
#include "Runs/TraductionCoordinator.h"
#include "Sending/EnvoiCoordinator.h"
#include "Views/MainWindow/RootView.h"
#include "platform/Bureau/BadgeDuLanceur.h"
#include "platform/Observation/SuiviContinu.h"

BadgeDesTravaux::BadgeDesTravaux(RootView& etat, Affichage afficher, QObject* parent)
    : QObject(parent), etat(etat), afficher(afficher ? std::move(afficher) : Affichage(&afficherBadgeDuDock))
{
    // The first reading only arms the feeds: the badge is not set when the window comes.
    suivreEnContinu(this, [this, premiere = true]() mutable {
        const qint64 total = calculer();
        if (std::exchange(premiere, false))
            return;
        this->afficher(total);
    });
}

qint64 BadgeDesTravaux::somme(Part analyse, Part traduction, Part envoi)
{
    qint64 total = 0;
    for (const Part& part : {analyse, traduction, envoi})
        if (part.enCours)
            total += part.restants;
    return total;
}

qint64 BadgeDesTravaux::calculer() const
{
    const auto& a = *etat.analysis();
    const auto& t = *etat.traduction();
    const auto& e = *etat.envoi();
    // Each value is read whatever the flag, so that the feeds follow all six.
    const Part analyse{a.isRunning(), a.remaining()};
    const Part traduction{t.isRunning(), t.remaining()};
    const Part envoi{e.isRunning(), e.restants()};
    return somme(analyse, traduction, envoi);
}

void BadgeDesTravaux::mettreAJourLeBadge()
{
    afficher(calculer());
}
