// SPDX-License-Identifier: GPL-3.0-or-later
// The run of one analysis batch: language, opening, warm-up photo, the bounded group, end.
#include "Runs/AnalysisCoordinator.h"

#include "Library/Photos/Enregistrement.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Vocabulaires/PhotoStatus.h"
#include "Runs/EssaisDAnalyse.h"
#include "Runs/GroupeDuLot.h"
#include "Runs/TravauxEnCours.h"
#include "Service/PVAccount.h"
#include "Service/PVError.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/SurUnFil.h"

#include <QCoro/QCoroFuture>

using namespace Qt::StringLiterals;

namespace {

using Outcome = AnalysisCoordinator::PhotoOutcome;

// Both texts stay in French here and go through traduire where they are used.
const QString impossible = u"Impossible de démarrer l'analyse."_s;
const QString langueNonServie = u"Le service ne sait pas encore rédiger dans cette langue : choisissez-en une autre."_s;

// Photos of the run still marked as being analysed (never sent) go back to be analysed.
void remettreATraiter(const QSet<QUuid>& identifiants, const std::shared_ptr<ModelContainer>& conteneur)
{
    TravauxEnCours::conteneurDesReprises() = conteneur;
    if (!conteneur)
        return;
    ModelContext& contexte = conteneur->mainContext();
    try {
        for (const auto& photo : contexte.fetch<Photo>()) {
            // Both tests count: a photo of the run that already has its outcome keeps it, and a
            // photo marked by something other than this run is left alone.
            if (photo->statusRaw() == rawValue(PhotoStatus::enAnalyse) && identifiants.contains(photo->identifier()))
                photo->setStatus(PhotoStatus::aTraiter);
        }
    } catch (const std::exception&) {
        return; // a library that cannot be read keeps its marks
    }
    Enregistrement::save(contexte);
}

} // namespace

// Ends a run whose batch was not opened, so there is nothing to close or release. The marks are
// put back before setIsRunning(false), which lowers the shared counter and lets another run start.
void AnalysisCoordinator::refuserLeLot(const Lancement& lancement, const QString& message)
{
    setFatalMessage(message);
    remettreATraiter(lancement.identifiants, lancement.conteneur);
    setDernierBilan(BilanDeLot::nouveau(0, 0, true));
    setIsRunning(false);
    setStartedAt(std::nullopt);
}

// The steps depend on their order: settle the language, recover earlier batches, drop the photos
// these settled, open the batch, send the first photo alone if asked, run the group, then
// terminer. Until the batch is open a failure goes through refuserLeLot; after that the path leads
// to terminer, which closes it.
QCoro::Task<void> AnalysisCoordinator::analyserLeLot(
    AnalysisCoordinator& soi, Lancement lancement, std::stop_token jeton)
{
    // `soi` is a plain reference, so this keeps the coordinator alive across the awaits below.
    const auto garde = soi.shared_from_this();

    QList<PhotoJob> travaux = lancement.travaux;
    MetadataLanguage langue = lancement.langue;
    // Present only when start fell back to English because the language of the settings was not
    // announced. With German in the settings, start prepares jobs in both languages: if German
    // proves usable its jobs replace the English ones, and if the answer is English the first jobs
    // stay.
    if (lancement.travauxDuReglage) {
        const Resultat<MetadataLanguage, PVError> utilisable
            = co_await soi.compte.langueUtilisable(lancement.langueDuReglage, jeton);
        if (!utilisable.aUneValeur()) {
            soi.refuserLeLot(lancement, EssaisDAnalyse::messageDOuverture(utilisable.echec(), traduire(impossible)));
            co_return;
        }
        langue = *utilisable;
        if (langue == lancement.langueDuReglage)
            travaux = *lancement.travauxDuReglage;
        soi.setLangueDuLot(langue);
    }
    const bool servie = co_await soi.compte.langueAnnoncee(langue, jeton);
    if (!servie) {
        soi.refuserLeLot(lancement, traduire(langueNonServie));
        co_return;
    }
    // Awaited before the batch opens, so that the photos it settles can be taken out of the jobs
    // just below and are not sent again.
    if (const auto reprise = TravauxEnCours::repriseDesLotsRetenus())
        co_await reprise();

    // Photos the recovery of an earlier batch has just settled.
    try {
        // start marked the run's photos as being analysed, so one that now reads as ready has been
        // settled since.
        QSet<QUuid> reglees;
        for (const auto& photo : lancement.conteneur->mainContext().fetch<Photo>(lancement.identifiants)) {
            if (photo->statusRaw() == rawValue(PhotoStatus::pret))
                reglees.insert(photo->identifier());
        }
        travaux.removeIf([&](const PhotoJob& travail) { return reglees.contains(travail.id); });
        // Settled photos leave the jobs but stay in the total, so they count as completed: of 10
        // photos with 3 settled, progress starts at 3 and 7 are sent.
        soi.setCompleted(soi.completed() + reglees.size());
    } catch (const std::exception&) {
        // Unread, every photo is sent: a settled one comes back at no cost under its key.
    }
    // With nothing left to send no batch is opened, so the run ends here without terminer.
    if (travaux.isEmpty()) {
        soi.setDernierBilan(BilanDeLot::nouveau(soi.completed(), 0, false));
        soi.setIsRunning(false);
        soi.setStartedAt(std::nullopt);
        co_return;
    }

    const PVClient client = lancement.client;
    // Opened for the number of photos left after the removal above, not for the total of the run.
    auto ouvrir = surUnFil([client, nombre = travaux.size(), jeton] { return client.openBatch(nombre, jeton); });
    const Resultat<BatchHandle, PVError> ouverture = co_await ouvrir;
    if (!ouverture.aUneValeur()) {
        soi.refuserLeLot(lancement, EssaisDAnalyse::messageDOuverture(ouverture.echec(), traduire(impossible)));
        co_return;
    }
    const BatchHandle lot = *ouverture;
    // Kept before the first photo goes out, so that a lost answer can be asked for later with the
    // batch's own language, replace choice and keyword limit, which reprendre reads back.
    LotRetenu::retenir(LotRetenu::nouveau(lot.id, LotRetenu::Sorte::analyse, soi.compte.email().trimmed().toLower(),
        rawValue(langue), lancement.remplacer, soi.plafondMotsCles()));
    soi.noterLeSolde(lot.creditsRemaining);

    const auto enregistrer = [&](const Outcome& issue) {
        soi.enregistrerLIssue(issue, lot.id, langue, lancement.regles.asciiOnly, lancement.regles.forbiddenCharacters,
            lancement.reverseGeocode, lancement.conteneur);
    };
    // The photo is noted as in flight before its analysis starts: if its answer is lost, this note
    // is what terminer finds when it looks for results to recover.
    const auto preparer = [&](const PhotoJob& travail) {
        soi.noterFichierEnCours(travail.fileName);
        LotRetenu::ajouterEnVol(travail.id, lot.id);
    };

    qsizetype suivant = 0;
    // The first photo runs alone and is recorded before the others start; `suivant` then makes the
    // group begin at the second.
    if (lot.parameters.premiereSeule) {
        preparer(travaux.first());
        const Outcome premiere
            = co_await soi.analyserUnePhoto(travaux.first(), client, lot, langue, lancement.categories, jeton);
        enregistrer(premiere);
        suivant = 1;
    }
    // A fatal message or a stop during the first photo skips the group, and the photos left are
    // counted as cancelled below.
    if (soi.peutContinuer(jeton) && suivant < travaux.size()) {
        // Notes the photo at once but leaves the analysis to the group, which calls the returned
        // function with its own stop token. That function is not a coroutine itself:
        // analyserUnePhoto copies its arguments, so the task does not depend on these captures.
        const auto lancer = [&](const PhotoJob& travail) {
            preparer(travail);
            return [&soi, travail, client, lot, langue, categories = lancement.categories](std::stop_token j) {
                return soi.analyserUnePhoto(travail, client, lot, langue, categories, std::move(j));
            };
        };
        auto groupe = executerLeGroupe<Outcome>(travaux, suivant, lot.parameters.concurrency, jeton, lancer,
            enregistrer, [&] { return soi.peutContinuer(jeton); });
        suivant = co_await groupe;
    }
    // `suivant` is the place of the first job not launched: with 10 jobs and a group that stops at
    // 6, 4 are added to the cancelled count.
    soi.setCancelledCount(soi.cancelledCount() + (travaux.size() - suivant));
    co_await soi.terminer(lancement, lot, langue);
}

// Closes the batch, asks for the lost answers, releases the batch, then settles marks and counts.
// Recovery comes before the release because it works from the retained batch, and before the marks
// are put back so that recovered photos keep their result.
QCoro::Task<void> AnalysisCoordinator::terminer(
    const Lancement& lancement, const BatchHandle& lot, MetadataLanguage langue)
{
    const bool arrete = arret() && arret()->estLeve();
    const QString raison = (arrete || fatalMessage()) ? u"annulé"_s : u"terminé"_s;
    // Not tied to the run's task: a stopped run still closes its batch.
    auto fermer = surUnFil([client = lancement.client, id = lot.id, raison] { return client.closeBatch(id, raison); });
    const Resultat<PVClient::Liberation, PVError> fermeture = co_await fermer;
    // A failed closing does not stop the end of the run, but the batch is then not marked closed
    // here, and the recovery below asks for that mark.
    if (fermeture.aUneValeur()) {
        noterLeSolde(fermeture->available);
        LotRetenu::marquerFerme(lot.id);
    }
    // Read again from the store, since photos left the in-flight list during the run and the
    // closed mark may just have been set.
    if (const auto retenu = LotRetenu::trouver(lot.id); retenu && retenu->ferme && !retenu->enVol.isEmpty()) {
        co_await recupererLesAnalysesEnVol(*retenu, lancement.client, langue, lancement.categories,
            lancement.regles.asciiOnly, lancement.regles.forbiddenCharacters, lot.parameters, lancement.conteneur);
    }
    // Photos still waiting after the recovery have no result to show, so they join the cancelled
    // count before the list is emptied.
    setCancelledCount(cancelledCount() + enAttente().size());
    setEnAttente({});
    LotRetenu::liberer(lot.id);
    co_await compte.refresh();
    remettreATraiter(lancement.identifiants, lancement.conteneur);
    setDernierBilan(BilanDeLot::nouveau(completed(), failed(), fatalMessage().has_value() || cancelledCount() >= 1));
    // Comes after the marks and the summary: until then the shared counter makes start refuse
    // another run.
    setIsRunning(false);
    setCurrentFileNames({});
    setThrottleNotice(std::nullopt);
    setStartedAt(std::nullopt);
}
