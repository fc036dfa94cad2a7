// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Threads/PartDuTour.h"

#include "platform/Threads/FilPrincipal.h"

#include <QAbstractEventDispatcher>
#include <QPointer>

#include <limits>

namespace {

// Main thread only: the turns ended, and the first slice of the turn under way.
struct Tours {
    QPointer<QAbstractEventDispatcher> suivi;
    quint64 finis = 0;
    quint64 tourDuDebut = std::numeric_limits<quint64>::max();
    Horloge::Instant debut;
    const Horloge* horlogeDuDebut = nullptr;
};

Tours& tours()
{
    static Tours etat;
    // A new application has a new dispatcher: its turns are followed from now on.
    QAbstractEventDispatcher* repartiteur = QAbstractEventDispatcher::instance();
    if (repartiteur != nullptr && repartiteur != etat.suivi) {
        etat.suivi = repartiteur;
        QObject::connect(repartiteur, &QAbstractEventDispatcher::aboutToBlock, repartiteur, [] { ++tours().finis; });
    }
    return etat;
}

} // namespace

PartDuTour::PartDuTour(Horloge::Duree budget, Horloge& h) : horloge(h)
{
    FilPrincipal::exiger("PartDuTour");
    Tours& etat = tours();
    const Horloge::Instant maintenant = horloge.maintenant();
    // Without a loop to follow, every slice has a turn of its own.
    if (etat.suivi.isNull() || etat.tourDuDebut != etat.finis || etat.horlogeDuDebut != &horloge) {
        etat.tourDuDebut = etat.finis;
        etat.debut = maintenant;
        etat.horlogeDuDebut = &horloge;
    }
    echeance = etat.debut + budget;
}

quint64 PartDuTour::toursFinis()
{
    return tours().finis;
}
