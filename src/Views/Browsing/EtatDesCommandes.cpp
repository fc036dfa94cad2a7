// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/EtatDesCommandes.h"

#include "Runs/AnalysisCoordinator.h"
#include "Runs/TraductionCoordinator.h"
#include "Service/PVAccount.h"

// Binds the questions the work commands ask to live calls on the account and the two coordinators,
// so an answer is that of the moment it is asked, not of the moment of binding. The closures hold
// references: the three objects must outlive the result and its copies.
EtatDesCommandes EtatDesCommandes::de(
    PVAccount& compte, const AnalysisCoordinator& analyse, const TraductionCoordinator& traduction)
{
    EtatDesCommandes etat;
    etat.compteConnecte = [&compte] { return compte.isSignedIn(); };
    etat.analyseEnCours = [&analyse] { return analyse.isRunning(); };
    etat.traductionEnCours = [&traduction] { return traduction.isRunning(); };
    etat.languesAnnoncees = [&compte] { return compte.languesAnnoncees(); };
    etat.langueUtilisable = [&compte](MetadataLanguage langue, std::stop_token arret) {
        return compte.langueUtilisable(langue, std::move(arret));
    };
    return etat;
}
