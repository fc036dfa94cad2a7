// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Annulations/FileDesLots.h"

#include "platform/Threads/FilPrincipal.h"
#include "platform/Threads/Sommeil.h"
#include "platform/Threads/TachePrincipale.h"

#include <deque>
#include <memory>
#include <optional>

namespace FileDesLots {

namespace {

struct Etat {
    // References to the elements of a deque outlive the works queued meanwhile.
    std::deque<Travail> file;
    std::optional<TachePrincipale<void>> conducteur;
    bool enExecution = false;
};

// Never destroyed: a driver still asleep when the program ends is not woken after the loop has gone.
Etat& etat()
{
    static auto* e = new Etat;
    return *e;
}

// Runs the first work with `limite`; drops it once done.
void avancerLaPremiere(const QDeadlineTimer& limite)
{
    Etat& e = etat();
    e.enExecution = true;
    bool fini = true;
    try {
        fini = e.file.front()(limite);
    } catch (...) {
        e.enExecution = false;
        e.file.pop_front();
        throw;
    }
    e.enExecution = false;
    if (fini)
        e.file.pop_front();
}

void conduire()
{
    Etat& e = etat();
    if (e.conducteur && !e.conducteur->estFinie())
        return;
    e.conducteur.emplace([](std::stop_token jeton) -> QCoro::Task<void> {
        Etat& e = etat();
        while (!e.file.empty()) {
            // A pause, not a mere turn of the loop: the loop goes idle, so that it paints and runs
            // its timers between two slices.
            co_await dormir(Horloge::Duree(1), jeton);
            if (!e.file.empty())
                avancerLaPremiere(QDeadlineTimer(trancheMs));
        }
    });
}

} // namespace

void ajouter(Travail travail)
{
    FilPrincipal::exiger(Q_FUNC_INFO);
    etat().file.push_back(std::move(travail));
    conduire();
}

void terminer()
{
    FilPrincipal::exiger(Q_FUNC_INFO);
    Etat& e = etat();
    if (e.enExecution)
        return;
    while (!e.file.empty())
        avancerLaPremiere(QDeadlineTimer(QDeadlineTimer::Forever));
}

bool estVide()
{
    return etat().file.empty();
}

} // namespace FileDesLots
