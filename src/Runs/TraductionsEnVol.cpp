// SPDX-License-Identifier: GPL-3.0-or-later
// The translations of photos whose answer was lost, asked for again under their idempotency keys.
#include "Runs/TraductionCoordinator.h"

#include "Models/Records/Photo.h"
#include "Runs/EssaisDAnalyse.h"
#include "Runs/PhotosEnVol.h"
#include "Runs/PlanDeTraduction.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/SurUnFil.h"

#include <QCoro/QCoroFuture>

QCoro::Task<void> TraductionCoordinator::reprendre(
    LotRetenu lot, PVClient client, ReglesDeTexte regles, std::shared_ptr<ModelContainer> conteneur)
{
    const auto garde = shared_from_this();
    const std::optional<MetadataLanguage> langue = langueDuLot();
    if (!langue)
        co_return;
    const auto liberer = [&](const QUuid& id) {
        LotRetenu::retirerEnVol(id, lot.id);
        nePlusAttendre(id);
    };
    const auto trouvees = photosEnVol(lot, conteneur->mainContext(), liberer);
    if (!trouvees)
        co_return;

    for (const auto& photo : *trouvees) {
        // Asked from the sheets as they are now: fields filled by hand meanwhile are not asked for.
        const PlanDeTraduction plan = PlanDeTraduction::pour(*photo, *langue, toutesLesLangues());
        const DemandeDeTraduction* demande = plan.aTraduire();
        if (!demande) {
            liberer(photo->identifier());
            continue;
        }
        const Job travail{photo->identifier(), photo->fileName(), *demande};
        auto requete = surUnFil([client, id = lot.id, cle = cleDIdempotence(lot.id, travail.id), demande = *demande] {
            return client.translate(id, cle, demande);
        });
        const Resultat<TravailDuService, PVError> reponse = co_await requete;
        if (reponse.aUneValeur()) {
            nePlusAttendre(travail.id);
            // Charged when it was first asked for: the balance does not move.
            setCreditsUsed(creditsUsed() + 1);
            const Outcome issue{travail.id, travail.fileName, SorteDIssue::success, ficheDepuisReponse(reponse->fields),
                {}, std::nullopt, 0, 0};
            appliquerResultat(issue, lot.id, regles, conteneur);
        } else if (EssaisDAnalyse::sansReprise(reponse.echec())) {
            liberer(travail.id);
            setCancelledCount(cancelledCount() + 1);
        }
    }
}
