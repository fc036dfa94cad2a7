// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Threads/Annulation.h"

const char* TacheAnnulee::what() const noexcept
{
    return "task cancelled";
}

void verifierLAnnulation(const std::stop_token& jeton)
{
    if (jeton.stop_requested())
        throw TacheAnnulee();
}

AnnulationLiee::AnnulationLiee(const std::stop_token& parent)
{
    if (parent.stop_possible())
        lien.emplace(parent, Relais{&source}); // runs at once when the parent is already stopped
}
