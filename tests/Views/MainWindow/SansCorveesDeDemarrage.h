// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/Suivi/SuiviDeLaFenetre.h"
#include "Views/MainWindow/Suivi/TravauxDuDemarrage.h"

// For a window over photos whose files are not on disk, with no service to answer: its start-up
// chores (account, offer, held batches, settings, missing files) do nothing, and coming back to
// the application checks no file. Call it before the window is first shown.
inline void sansCorveesDeDemarrage(FenetrePrincipale& fenetre)
{
    fenetre.suivi().setControleAuRetour(false);
    auto& corvees = fenetre.suivi().travaux();
    const auto rien = []() -> QCoro::Task<void> { co_return; };
    corvees.rafraichirLeCompte = rien;
    corvees.actualiserOffre = rien;
    corvees.reprendreLesLots = rien;
    corvees.synchroniser = rien;
    corvees.marquerLesFichiersManquants = rien;
}
