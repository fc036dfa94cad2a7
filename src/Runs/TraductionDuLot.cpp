// SPDX-License-Identifier: GPL-3.0-or-later
// The run of one translation batch: language, recovery, photos settled meanwhile, opening, the
// bounded group, close, translations in flight, release, end.
#include "Runs/TraductionCoordinator.h"

#include "Library/Photos/PhotosAvecIdentifiants.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Vocabulaires/Vocabulaire.h"
#include "Runs/EssaisDAnalyse.h"
#include "Runs/GroupeDuLot.h"
#include "Runs/PlanDeTraduction.h"
#include "Runs/TravauxEnCours.h"
#include "Service/PVAccount.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/SurUnFil.h"

#include <QCoro/QCoroFuture>

using namespace Qt::StringLiterals;

void TraductionCoordinator::noterLeSolde(qint64 credits)
{
    // The balance is set only when it differs, but the cache is saved every time.
    if (compte.credits() != credits)
        compte.setCredits(credits);
    compte.saveCache();
}

QList<TraductionCoordinator::Job> TraductionCoordinator::travauxRestants(const Lancement& lancement)
{
    QSet<QUuid> identifiants;
    for (const Job& travail : lancement.travaux)
        identifiants.insert(travail.id);
    QHash<QUuid, std::shared_ptr<Photo>> presentes;
    // If the lookup fails the map stays empty, so every job counts as cancelled and nothing is
    // sent.
    if (const auto photos = photosAvecIdentifiants(identifiants, lancement.conteneur->mainContext())) {
        for (const auto& photo : *photos)
            presentes.insert(photo->identifier(), photo);
    }
    QList<Job> restants;
    qint64 traduites = 0;
    qint64 disparues = 0;
    for (const Job& travail : lancement.travaux) {
        const std::shared_ptr<Photo> photo = presentes.value(travail.id);
        if (!photo)
            ++disparues; // left the library: nothing to send, counted as cancelled
        else if (PlanDeTraduction::pour(*photo, lancement.cible, lancement.offertes).aTraduire())
            restants.append(travail); // the request made at the start
        else
            ++traduites;
    }
    setCompleted(completed() + traduites);
    setCancelledCount(cancelledCount() + disparues);
    return restants;
}

// `soi` keeps the coordinator alive until the task ends, whatever its owner does meanwhile.
QCoro::Task<void> TraductionCoordinator::traduireLeLot(
    std::shared_ptr<TraductionCoordinator> soi, Lancement lancement, std::stop_token jeton)
{
    // Each way out calls this, since terminer() is what marks the run as over. The undo stack is
    // read at that moment and is null if it was destroyed during the run.
    const auto finir = [&] { soi->terminer(lancement.annulation.data(), lancement.conteneur); };

    QCoro::Task<bool> annonce = soi->compte.langueAnnoncee(lancement.cible, jeton);
    if (!co_await annonce) {
        soi->setFatalMessage(
            traduire(u"Le service ne sait pas encore rédiger dans cette langue : choisissez-en une autre."_s));
        soi->setCancelledCount(soi->cancelledCount() + lancement.travaux.size());
        finir();
        co_return;
    }
    // Must come before the remaining jobs are worked out: the recovery can translate photos of
    // this run, which would otherwise be sent a second time.
    if (const auto reprise = TravauxEnCours::repriseDesLotsRetenus()) {
        QCoro::Task<void> passe = reprise();
        co_await passe;
    }

    const QList<Job> travaux = soi->travauxRestants(lancement);
    // Ends before a batch is opened, as there is nothing left to send.
    if (travaux.isEmpty()) {
        finir();
        co_return;
    }

    const PVClient& client = lancement.client;
    // Asks for the jobs that remain, not for those of the start.
    auto ouvrir = surUnFil([client, nombre = travaux.size(), jeton] { return client.openBatch(nombre, jeton); });
    const Resultat<BatchHandle, PVError> ouverture = co_await ouvrir;
    if (!ouverture.aUneValeur()) {
        soi->setFatalMessage(
            EssaisDAnalyse::messageDOuverture(ouverture.echec(), traduire(u"Impossible de démarrer la traduction."_s)));
        // The jobs that were never sent.
        soi->setCancelledCount(soi->cancelledCount() + travaux.size());
        finir();
        co_return;
    }
    const BatchHandle lot = *ouverture;
    // The batch is recorded before any photo is sent, because traduireLesPhotos adds its in-flight
    // entries to this record.
    LotRetenu::retenir(LotRetenu::nouveau(
        lot.id, LotRetenu::Sorte::traduction, soi->compte.email(), rawValue(lancement.cible), false, 20));
    soi->noterLeSolde(lot.creditsRemaining);

    QCoro::Task<void> groupe
        = soi->traduireLesPhotos(travaux, client, lot, lancement.regles, lancement.conteneur, jeton);
    co_await groupe;

    // Read once the group has ended, so it covers a stop asked for as well as one caused by a
    // photo's outcome.
    const bool arrete = soi->arret()->estLeve() || soi->fatalMessage().has_value();
    // Not tied to the run's task: a stopped run still closes its batch.
    auto fermer = surUnFil(
        [client, id = lot.id, raison = arrete ? u"annulé"_s : u"terminé"_s] { return client.closeBatch(id, raison); });
    const Resultat<PVClient::Liberation, PVError> fermeture = co_await fermer;
    // After a failed close the batch is not marked as closed here, and the last known balance
    // stands.
    if (fermeture.aUneValeur()) {
        soi->noterLeSolde(fermeture->available);
        LotRetenu::marquerFerme(lot.id);
    }
    // Read again from the store, since the in-flight list has changed since the batch was
    // recorded. Only a closed batch with photos left in flight has answers to fetch again.
    if (const auto retenu = LotRetenu::trouver(lot.id); retenu && retenu->ferme && !retenu->enVol.isEmpty()) {
        QCoro::Task<void> reprise = soi->reprendre(*retenu, client, lancement.regles, lancement.conteneur);
        co_await reprise;
    }
    // Photos whose answer is still lost join the cancelled count, then the list is emptied so that
    // they are not counted twice.
    soi->setCancelledCount(soi->cancelledCount() + soi->enAttente().size());
    soi->setEnAttente({});
    LotRetenu::liberer(lot.id);
    QCoro::Task<void> relecture = soi->compte.refresh();
    co_await relecture;
    finir();
}

QCoro::Task<void> TraductionCoordinator::traduireLesPhotos(QList<Job> travaux, PVClient client, BatchHandle lot,
    ReglesDeTexte regles, std::shared_ptr<ModelContainer> conteneur, std::stop_token jeton)
{
    // The lambdas below use this object across the co_await, so the coroutine holds its own
    // reference to it.
    const auto garde = shared_from_this();
    const auto lancer = [&](const Job& travail) {
        // Recorded before the request can leave: a photo that may be charged is always found again.
        LotRetenu::ajouterEnVol(travail.id, lot.id);
        // The job gets copies of what it needs, except the clock, held by reference. It shares the
        // run's stop flag, so raising it through arreter() reaches every job in flight.
        return [travail, client, id = lot.id, drapeau = arret(), &horloge = horloge](
                   std::stop_token j) { return traduireUnePhoto(travail, client, id, drapeau, horloge, std::move(j)); };
    };
    const auto appliquer = [&](const Outcome& issue) { appliquerResultat(issue, lot.id, regles, conteneur); };
    // Decides whether another job may start; a fatal message, a raised flag or a stop of the task
    // is each enough to prevent it.
    const auto continuer = [&] { return !fatalMessage() && !arret()->estLeve() && !jeton.stop_requested(); };
    auto groupe
        = executerLeGroupe<Outcome>(travaux, 0, lot.parameters.concurrency, jeton, lancer, appliquer, continuer);
    const qsizetype suivant = co_await groupe;
    // `suivant` is the number of jobs started: with 10 jobs and a stop after 7, 3 are added as
    // cancelled. The started ones were already counted or set waiting by appliquerResultat.
    setCancelledCount(cancelledCount() + (travaux.size() - suivant));
}
