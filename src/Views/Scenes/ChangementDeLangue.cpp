// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Scenes/ChangementDeLangue.h"

#include "Runs/AnalysisCoordinator.h"
#include "Runs/TraductionCoordinator.h"
#include "Sending/EnvoiCoordinator.h"
#include "Views/MainWindow/RootView.h"

// Reduces the coordinators to three flags, then clears the window's transient state, with the
// flags choosing which sheets are spared. The second function asks no coordinator itself, so the
// flags must still be true when it runs.
TravauxQuiTournent travauxEnCours(const RootView& etat, bool ecritureEnCours)
{
    return {etat.analysis()->isRunning(), etat.traduction()->isRunning(), ecritureEnCours || etat.envoi()->isRunning()};
}

void apresChangementDeLangue(RootView& etat, const TravauxQuiTournent& travaux)
{
    etat.setSelection({});
    etat.setSelectionDuPanneau({});
    etat.setPendingRename({});
    etat.setPendingEffacement({});
    etat.setPendingRemoval({});
    etat.setPendingSuppression({});
    etat.setLotRenomme(std::nullopt);
    etat.setDialogueTag({});
    etat.setAvertirRienACompleter(false);
    etat.setShowAide(false);
    // These setters only close: a sheet spared by its flag keeps the visibility it had.
    if (!travaux.analyse)
        etat.setShowAnalysisSheet(false);
    if (!travaux.traduction)
        etat.setShowTraduction(false);
    if (!travaux.exportation)
        etat.setShowExport(false);
}
