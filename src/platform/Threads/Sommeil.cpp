// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Threads/Sommeil.h"

#include "platform/Threads/Annulation.h"
#include "platform/Threads/FilPrincipal.h"

#include <utility>

Sommeil::Sommeil(Horloge::Duree duree, std::stop_token jeton, Horloge& horloge)
    : duree(duree), jeton(std::move(jeton)), horloge(&horloge), etat(std::make_shared<Etat>())
{
}

Sommeil::Sommeil(Sommeil&&) noexcept = default;
Sommeil::~Sommeil() = default;

bool Sommeil::await_ready() const noexcept
{
    return jeton.stop_requested() || duree <= Horloge::Duree::zero();
}

void Sommeil::await_suspend(std::coroutine_handle<> suite)
{
    etat->suite = suite;
    etat->alarme = horloge->programmer(duree, [faible = std::weak_ptr<Etat>(etat)] {
        if (const auto etat = faible.lock())
            etat->reprendre(false);
    });
    // Registered last: when the stop is already there, the relay runs here and now.
    arret = std::make_unique<std::stop_callback<Relais>>(jeton, Relais{etat});
}

void Sommeil::await_resume() const
{
    if (etat->annule || jeton.stop_requested())
        throw TacheAnnulee();
}

void Sommeil::Relais::operator()() const
{
    // The stop may come from any thread, and even from inside the task's own frame on the main
    // thread: the task is resumed from the main loop, never from inside request_stop().
    FilPrincipal::plusTard([etat = this->etat] {
        if (const auto vivant = etat.lock())
            vivant->reprendre(true);
    });
}

void Sommeil::Etat::reprendre(bool parAnnulation)
{
    if (!suite)
        return;
    annule = parAnnulation;
    alarme.desarmer();
    std::exchange(suite, nullptr).resume();
}
