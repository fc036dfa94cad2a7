// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Threads/TravailDUneFois.h"

// Moves one state from libre to pris to fini under a mutex, so a single prendre succeeds; attendre
// turns libre straight into fini instead of blocking.
bool TravailDUneFois::prendre()
{
    const std::lock_guard garde(verrou);
    if (etat != Etat::libre)
        return false;
    etat = Etat::pris;
    return true;
}

void TravailDUneFois::finir()
{
    const std::lock_guard garde(verrou);
    etat = Etat::fini;
    fin.notify_all();
}

void TravailDUneFois::attendre()
{
    std::unique_lock garde(verrou);
    if (etat == Etat::libre)
        etat = Etat::fini;
    fin.wait(garde, [this] { return etat == Etat::fini; });
}
