// SPDX-License-Identifier: GPL-3.0-or-later
#include "Runs/TraductionCoordinator.h"

#include "Library/Annulations/Annulations.h"
#include "Library/Annulations/FusionDeListes.h"
#include "Library/Photos/Enregistrement.h"
#include "Library/Photos/PhotosAvecIdentifiants.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Runs/PlanDeTraduction.h"
#include "Runs/TravauxEnCours.h"
#include "Service/PVAccount.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

using namespace Qt::StringLiterals;

TraductionCoordinator::TraductionCoordinator()
    : TraductionCoordinator(AppSettings::shared(), PVAccount::shared(), Horloge::systeme())
{
}

TraductionCoordinator::TraductionCoordinator(AppSettings& settings, PVAccount& compte, Horloge& horloge)
    : settings_(settings), compte(compte), horloge(horloge), arret_(std::make_shared<DrapeauDArret>())
{
}

TraductionCoordinator::~TraductionCoordinator()
{
    // A coordinator destroyed in mid-run gives back its place in the shared counter; otherwise
    // start would go on refusing every later run.
    if (isRunning_)
        --TravauxEnCours::compteurDeTravaux();
}

// Defines a reader and a writer for each field of the list below. isRunning and task are written
// by hand, the first because its writer also moves the shared counter.
#define PICTAVO_DEFINITIONS_DE_LA_TRADUCTION(nom, Setter, Type)  \
    PICTAVO_DEFINIR_LA_LECTURE(TraductionCoordinator, nom, Type) \
    PICTAVO_DEFINIR_L_ECRITURE(TraductionCoordinator, nom, Setter, Type)
PICTAVO_CHAMPS_DE_LA_TRADUCTION(PICTAVO_DEFINITIONS_DE_LA_TRADUCTION)
#undef PICTAVO_DEFINITIONS_DE_LA_TRADUCTION

bool TraductionCoordinator::isRunning() const
{
    return champs.lire(Champ::isRunning, isRunning_);
}

void TraductionCoordinator::setIsRunning(bool enCours)
{
    // The counter moves only when changer returns true, up by one when a run begins and down by
    // one when it ends, so the two calls must stay paired.
    if (champs.changer(Champ::isRunning, isRunning_, enCours))
        TravauxEnCours::compteurDeTravaux() += enCours ? 1 : -1;
}

const std::optional<TachePrincipale<void>>& TraductionCoordinator::task() const
{
    return champs.lire(Champ::task, task_);
}

double TraductionCoordinator::progress() const
{
    // Failed and cancelled photos count as dealt with: of 10 photos, 4 completed, 1 failed and 2
    // cancelled pass 7 out of 10.
    return TravauxEnCours::avancement(total(), completed() + failed() + cancelledCount());
}

qint64 TraductionCoordinator::remaining() const
{
    return TravauxEnCours::restantes(total(), completed() + failed() + cancelledCount());
}

// Ends a start that cannot go ahead: sets the message and an interrupted summary, and leaves the
// counts and failures of the previous run as they are.
void TraductionCoordinator::refuser(const QString& message)
{
    setFatalMessage(traduire(message));
    setDernierBilan(BilanDeLot::nouveau(0, 0, true));
}

// Sorts the photos into jobs and refusals, resets the state of the previous run, saves the
// library, then creates the task that runs traduireLeLot. Each early return comes before
// setIsRunning(true), so none has the shared counter to restore.
void TraductionCoordinator::start(const QList<std::shared_ptr<Photo>>& photos, MetadataLanguage cible,
    const std::shared_ptr<ModelContainer>& conteneur, QUndoStack* annulation)
{
    // The task reaches the coordinator through weak_from_this, which is empty unless a shared_ptr
    // owns the object; the run would then stop without doing anything.
    Q_ASSERT_X(!weak_from_this().expired(), "TraductionCoordinator::start", "made without std::make_shared");
    // Comes before the counter test, because this coordinator's own run is in the counter too and
    // would otherwise bring up the refusal message.
    if (isRunning())
        return;
    if (TravauxEnCours::compteurDeTravaux() != 0) {
        refuser(
            u"Une analyse ou une traduction est déjà en cours. Attendez qu'elle finisse pour en lancer une autre."_s);
        return;
    }
    if (!compte.isSignedIn()) {
        refuser(u"Connectez-vous à votre compte Pictavo pour lancer une analyse."_s);
        return;
    }

    Lancement lancement;
    // English and French stand in when the account has no announced languages.
    lancement.offertes = compte.languesAnnoncees().value_or(
        QList<MetadataLanguage>{MetadataLanguage::anglais, MetadataLanguage::francais});
    QList<Failure> refusees;
    for (const auto& photo : photos) {
        const PlanDeTraduction plan = PlanDeTraduction::pour(*photo, cible, lancement.offertes);
        const DemandeDeTraduction* demande = plan.aTraduire();
        // Null when the photo is already translated, has text only in the target or has none; such
        // a photo enters neither the jobs nor the total.
        if (!demande)
            continue;
        // A photo over a limit becomes a failure here and is never sent. Of 5 photos, one with
        // nothing to ask and one over a limit leave 3 jobs, a total of 4 and 1 failed.
        if (const auto message = depassement(*demande))
            refusees.append({QUuid::createUuid(), photo->identifier(), photo->fileName(), *message, false});
        else
            lancement.travaux.append({photo->identifier(), photo->fileName(), *demande});
    }
    // Returns before the resets, so the results of the previous run stay on show.
    if (lancement.travaux.isEmpty() && refusees.isEmpty())
        return;

    setLangueDuLot(cible);
    setCompleted(0);
    setBarreDesEchecsMasquee(false);
    setCancelledCount(0);
    setCreditsUsed(0);
    // The size is read here and for the total before the list is moved into the failures.
    setFailed(refusees.size());
    setTotal(lancement.travaux.size() + refusees.size());
    setFailures(std::move(refusees));
    setFatalMessage(std::nullopt);
    setDernierBilan(std::nullopt);
    setAvant({});
    setApres({});
    // A new flag for each run, so that a stop asked of the previous one does not carry over.
    setArret(std::make_shared<DrapeauDArret>());
    setEnAttente({});

    // Every photo to translate was refused: the summary is given at once and no task is made.
    if (lancement.travaux.isEmpty()) {
        setDernierBilan(BilanDeLot::nouveau(0, failed(), false));
        return;
    }
    // Edits still pending are saved before anything is sent; if that fails, the run does not
    // begin.
    if (!Enregistrement::save(conteneur->mainContext())) {
        setFatalMessage(traduire(Enregistrement::shared().probleme().value_or(u"Enregistrement impossible."_s)));
        setDernierBilan(BilanDeLot::nouveau(0, 0, true));
        return;
    }
    // The recovery pass locks this to apply the answers of photos left in flight, and skips them
    // when it no longer holds a container.
    TravauxEnCours::conteneurDesReprises() = conteneur;
    // Set before the task exists, so a second start made before the task's first turn is already
    // turned away.
    setIsRunning(true);

    lancement.cible = cible;
    lancement.annulation = annulation;
    lancement.conteneur = conteneur;
    lancement.client = PVClient{settings_.serverURL(), compte.token(), {}};
    lancement.regles = settings_.sanitizeRules();

    // The run begins on a later turn, holding the coordinator weakly until then: a coordinator
    // gone by that time leaves nothing to do. Once begun, it keeps the coordinator to its end.
    champs.modifier(Champ::task, [&] {
        task_.emplace([faible = weak_from_this(), lancement = std::move(lancement)](
                          std::stop_token jeton) mutable -> QCoro::Task<void> {
            co_await ceder();
            auto soi = faible.lock();
            if (!soi)
                co_return;
            co_await traduireLeLot(std::move(soi), std::move(lancement), std::move(jeton));
        });
    });
}

void TraductionCoordinator::terminer(QUndoStack* annulation, const std::shared_ptr<ModelContainer>& conteneur)
{
    // The undo entry is registered only if the run wrote something, its language is known and
    // there is a stack to take it.
    const std::optional<MetadataLanguage> langue = langueDuLot();
    if (!apres().isEmpty() && langue && annulation) {
        // Held weakly so that an entry on the undo stack does not keep the library open; once the
        // library is gone, the entry does nothing.
        const std::weak_ptr<ModelContainer> faible = conteneur;
        const auto ecrire = [faible, langue = *langue](const Fiches& fiches, const Fiches& reference) {
            if (const auto bibliotheque = faible.lock())
                restaurerFiches(fiches, reference, bibliotheque->mainContext(), langue);
        };
        // Both closures take their own copies, since the next start empties avant and apres. The
        // first puts avant back with apres as the reference, the second does the reverse.
        Annulations::inscrire(
            u"Traduction"_s, annulation, [ecrire, avant = avant(), apres = apres()] { ecrire(avant, apres); },
            [ecrire, avant = avant(), apres = apres()] { ecrire(apres, avant); });
    }
    // The summary counts as interrupted after a run-stopping message or when at least one photo
    // was cancelled.
    setDernierBilan(BilanDeLot::nouveau(completed(), failed(), fatalMessage().has_value() || cancelledCount() > 0));
    // Last, because it lowers the shared counter and lets another run start; by then the undo
    // entry and the summary are in place.
    setIsRunning(false);
}

void TraductionCoordinator::relancerLesEchecs(
    const std::shared_ptr<ModelContainer>& conteneur, ModelContext& contexte, QUndoStack* annulation)
{
    // The ids are copied out first, because start replaces the failures. Photos refused for a
    // limit are among them.
    QSet<QUuid> identifiants;
    for (const Failure& echec : failures())
        identifiants.insert(echec.photoID);
    const std::optional<MetadataLanguage> langue = langueDuLot();
    if (identifiants.isEmpty() || !langue)
        return;
    QList<std::shared_ptr<Photo>> photos;
    try {
        // Photos deleted since the run are not fetched, and so drop out of the retry.
        for (const auto& photo : contexte.fetch<Photo>()) {
            if (identifiants.contains(photo->identifier()))
                photos.append(photo);
        }
    } catch (const std::exception&) {
        return; // a library that cannot be read has nothing to translate again
    }
    // Plans are made again from the present text: a photo whose keywords were cut from 81 to 80
    // now passes, and one whose target was filled by hand is skipped.
    start(photos, *langue, conteneur, annulation);
}

bool restaurerFiches(const TraductionCoordinator::Fiches& fiches, const TraductionCoordinator::Fiches& reference,
    ModelContext& contexte, MetadataLanguage langue)
{
    const QSet<QUuid> identifiants(fiches.keyBegin(), fiches.keyEnd());
    if (const auto photos = photosAvecIdentifiants(identifiants, contexte)) {
        for (const auto& photo : *photos) {
            const auto s = fiches.constFind(photo->identifier());
            const auto r = reference.constFind(photo->identifier());
            // Both sides are needed to tell the run's text from the user's, so a photo missing
            // from either is left alone.
            if (s == fiches.cend() || r == reference.cend())
                continue;
            const FicheDeLangue courante = photo->fiche(langue);
            // A text changed after the run, differing from both sides, is the user's and stays.
            const auto garder = [](const QString& c, const QString& cible, const QString& ref) {
                // When undoing a title that went from empty to "Port", a current "Port" becomes
                // empty again, while "Vieux port", typed since, equals neither side and stays.
                return (c != cible && c != ref) ? c : cible;
            };
            const FicheDeLangue ecrite{garder(courante.titre, s->titre, r->titre),
                garder(courante.legende, s->legende, r->legende),
                Annulations::fusionnerListes(courante.motsCles, r->motsCles, s->motsCles)};
            // A sheet that would not change is not written.
            if (ecrite != courante)
                photo->enregistrerFiche(ecrite, langue);
        }
    }
    // One save covers all the photos, and its result is what the caller gets.
    return Enregistrement::save(contexte);
}
