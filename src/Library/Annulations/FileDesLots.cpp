// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Annulations/FileDesLots.h"

#include "platform/Threads/FilPrincipal.h"
#include "platform/Threads/Sommeil.h"
#include "platform/Threads/TachePrincipale.h"

#include <algorithm>
#include <chrono>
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
        const Travail fait = std::move(e.file.front());
        e.file.pop_front();
        throw;
    }
    e.enExecution = false;
    if (fini) {
        // Let go once out of the queue: what it held may queue a work of its own as it goes.
        const Travail fait = std::move(e.file.front());
        e.file.pop_front();
    }
}

constexpr Horloge::Duree pause(1);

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
            const Horloge::Instant reveil = Horloge::systeme().maintenant() + pause;
            co_await dormir(pause, jeton);
            // Woken late, the loop has been busy meanwhile, often with another task's slice in the
            // same pass over its timers: this slice takes only what is left of its time.
            const auto retard = std::chrono::duration_cast<Horloge::Duree>(Horloge::systeme().maintenant() - reveil);
            if (!e.file.empty())
                avancerLaPremiere(QDeadlineTimer(std::max<qint64>(1, trancheMs - retard.count())));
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
