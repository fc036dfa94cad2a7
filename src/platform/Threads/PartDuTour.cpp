// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Threads/PartDuTour.h"

#include "platform/Threads/FilPrincipal.h"

#include <QAbstractEventDispatcher>
#include <QPointer>

#include <algorithm>
#include <ctime>
#include <limits>
#include <optional>

namespace {

std::chrono::nanoseconds processeurDuFilLuiMeme()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// Main thread only.
PartDuTour::Processeur processeurDuFil = &processeurDuFilLuiMeme;

// Main thread only: the turns ended and the processor time at the end of the last one, and the
// first slice of the turn under way.
struct Tours {
    QPointer<QAbstractEventDispatcher> suivi;
    quint64 finis = 0;
    std::optional<std::chrono::nanoseconds> processeurEnFin;
    quint64 tourDuDebut = std::numeric_limits<quint64>::max();
    Horloge::Instant debut;
    std::chrono::nanoseconds dejaPris{0};
    const Horloge* horlogeDuDebut = nullptr;
};

Tours& tours()
{
    static Tours etat;
    // A new application has a new dispatcher: its turns are followed from now on.
    QAbstractEventDispatcher* repartiteur = QAbstractEventDispatcher::instance();
    if (repartiteur != nullptr && repartiteur != etat.suivi) {
        etat.suivi = repartiteur;
        etat.processeurEnFin.reset();
        QObject::connect(repartiteur, &QAbstractEventDispatcher::aboutToBlock, repartiteur, [] {
            Tours& t = tours();
            ++t.finis;
            t.processeurEnFin = processeurDuFil();
        });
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
        // What the turn did before its first slice, unknown before the loop has once waited.
        etat.dejaPris = etat.processeurEnFin && !etat.suivi.isNull()
            ? std::max(std::chrono::nanoseconds(0), processeurDuFil() - *etat.processeurEnFin)
            : std::chrono::nanoseconds(0);
    }
    echeance = etat.debut + std::chrono::duration_cast<Horloge::Instant::duration>(budget - etat.dejaPris);
}

quint64 PartDuTour::toursFinis()
{
    return tours().finis;
}

void PartDuTour::mesurerAvec(Processeur processeur)
{
    FilPrincipal::exiger("PartDuTour");
    processeurDuFil = processeur != nullptr ? processeur : &processeurDuFilLuiMeme;
    // A turn's end read with the other measure means nothing with this one.
    tours().processeurEnFin.reset();
}
