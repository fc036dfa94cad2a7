// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Suivi/TravauxDuDemarrage.h"

#include "Files/Import/ImportService.h"
#include "Files/Renommage/RenameService.h"
#include "Library/Photos/Bibliotheque.h"
#include "Library/Photos/ValeursParDefaut.h"
#include "Models/Records/Photo.h"
#include "Models/Vocabulaires/PhotoStatus.h"
#include "Runs/RepriseDesLotsRetenus.h"
#include "Runs/TravauxEnCours.h"
#include "Service/PVAccount.h"
#include "Service/SynchronisationDesReglages.h"
#include "Views/MainWindow/RootView.h"
#include "Views/MainWindow/Suivi/SuiviDesFichiers.h"
#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Store/PredicatDeRecherche.h"
#include "platform/Threads/Annulation.h"

using namespace Qt::Literals::StringLiterals;

TravauxDuDemarrage TravauxDuDemarrage::avecLesEtapesDeLApplication(
    RootView& etat, ModelContext& contexte, SuiviDesFichiers& fichiers, PVAccount& compte, AppSettings& settings)
{
    return {etat, contexte, fichiers, [&compte](std::stop_token) { return compte.refresh(); },
        [&compte](std::stop_token) { return compte.actualiserOffre(); },
        [&compte, &settings](std::stop_token) { return reprendreLesLotsRetenus(compte, settings); },
        [](std::stop_token) { return SynchronisationDesReglages::shared().synchroniser(); },
        [&contexte](std::stop_token jeton) { return ImportService::refreshMissingFiles(contexte, std::move(jeton)); }};
}

int TravauxDuDemarrage::remettreLesPhotosEnAnalyse(ModelContext& contexte)
{
    auto& principal = contexte.container().mainContext();
    QList<std::shared_ptr<Photo>> photos;
    try {
        photos = principal.fetch<Photo>(
            DescripteurDeRecherche{PredicatDeRecherche::egal(u"statusRaw"_s, u"enAnalyse"_s), {}, {}});
    } catch (const std::exception&) {
        return 0; // the next start tries again
    }
    for (const auto& photo : photos)
        photo->setStatus(PhotoStatus::aTraiter);
    if (!photos.isEmpty()) {
        try {
            principal.save();
        } catch (const std::exception&) {
            // left for the next save
        }
    }
    return int(photos.size());
}

QCoro::Task<void> TravauxDuDemarrage::executer(std::stop_token jeton) const
{
    // 1. The rename replay and what it left out of order.
    (void)RenameService::remettreEnOrdre(contexte);
    etat.setRestesDuRenommage(RenameService::restes());
    // 2. The default fields, from the shared settings, over the photos the library already holds
    //    (the same records as the context's: no second read of the whole store).
    if (appliquerLesValeursParDefaut(etat.bibliotheque().photos()) > 0) {
        try {
            contexte.save();
        } catch (const ErreurDeStockage&) {
        }
    }
    // 3. Photos and batches of an earlier run, unless a run of this process holds them.
    if (TravauxEnCours::compteurDeTravaux() == 0) {
        TravauxEnCours::conteneurDesReprises() = contexte.container().shared_from_this();
        (void)remettreLesPhotosEnAnalyse(contexte);
        auto reprise = reprendreLesLots(jeton);
        co_await reprise;
        verifierLAnnulation(jeton);
    }
    // 4 … 7. The account, its offer, the settings, the missing files.
    for (const Etape* etape : {&rafraichirLeCompte, &actualiserOffre, &synchroniser, &marquerLesFichiersManquants}) {
        verifierLAnnulation(jeton);
        auto tache = (*etape)(jeton);
        co_await tache;
    }
    verifierLAnnulation(jeton);
    // 8. The sweep.
    fichiers.balayerLesVignettes();
}
