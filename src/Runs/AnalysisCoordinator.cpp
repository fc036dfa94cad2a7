// SPDX-License-Identifier: GPL-3.0-or-later
#include "Runs/AnalysisCoordinator.h"

#include "Library/Photos/Enregistrement.h"
#include "Library/Photos/ValeursParDefaut.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Vocabulaires/PhotoStatus.h"
#include "Runs/CategoriesProposees.h"
#include "Runs/TravauxEnCours.h"
#include "Service/PVAccount.h"

#include <cmath>

using namespace Qt::StringLiterals;

// The default run. Constructors also accept another function of the same form, which start then
// calls in its place.
AnalysisCoordinator::AnalyseDuLot AnalysisCoordinator::analyseDuLot()
{
    return &AnalysisCoordinator::analyserLeLot;
}

AnalysisCoordinator::AnalysisCoordinator() : AnalysisCoordinator(analyseDuLot()) {}

AnalysisCoordinator::AnalysisCoordinator(AnalyseDuLot lot)
    : AnalysisCoordinator(std::move(lot), AppSettings::shared(), PVAccount::shared(), Horloge::systeme())
{
}

// The other constructors end here. The keyword limit of 20 holds until start or reprendre sets
// another, and a stop flag exists from the beginning so that arret() has one before the first run.
AnalysisCoordinator::AnalysisCoordinator(AnalyseDuLot lot, AppSettings& settings, PVAccount& compte, Horloge& horloge)
    : analyse(std::move(lot)), settings_(settings), compte(compte), horloge(horloge), plafondMotsCles_(20),
      arret_(std::make_shared<DrapeauDArret>())
{
}

// A coordinator destroyed while running must give back its place in the shared counter; otherwise
// the counter would stay above zero and start would refuse later runs.
AnalysisCoordinator::~AnalysisCoordinator()
{
    if (isRunning_)
        --TravauxEnCours::compteurDeTravaux();
}

// Applied to each entry of the field list to define its reader and its writer. isRunning and task
// are written by hand below: the first also moves the shared counter, the second is filled in
// place by start.
#define PICTAVO_DEFINITIONS_DE_L_ANALYSE(nom, Setter, Type)    \
    PICTAVO_DEFINIR_LA_LECTURE(AnalysisCoordinator, nom, Type) \
    PICTAVO_DEFINIR_L_ECRITURE(AnalysisCoordinator, nom, Setter, Type)
PICTAVO_CHAMPS_DE_L_ANALYSE(PICTAVO_DEFINITIONS_DE_L_ANALYSE)
#undef PICTAVO_DEFINITIONS_DE_L_ANALYSE

bool AnalysisCoordinator::isRunning() const
{
    return champs.lire(Champ::isRunning, isRunning_);
}

void AnalysisCoordinator::setIsRunning(bool enCours)
{
    // The counter moves only when changer reports a change, so setting false twice lowers it once
    // and it stays balanced.
    if (champs.changer(Champ::isRunning, isRunning_, enCours))
        TravauxEnCours::compteurDeTravaux() += enCours ? 1 : -1;
}

const std::optional<TachePrincipale<void>>& AnalysisCoordinator::task() const
{
    return champs.lire(Champ::task, task_);
}

// Failed and cancelled photos count as done along with the completed ones, so a run with failures
// still reaches its end.
double AnalysisCoordinator::progress() const
{
    return TravauxEnCours::avancement(total(), completed() + failed() + cancelledCount());
}

qint64 AnalysisCoordinator::remaining() const
{
    return TravauxEnCours::restantes(total(), completed() + failed() + cancelledCount());
}

// The pace comes from completed photos alone. With 4 done in 60 s and 6 remaining, 60 / 4 * 6
// gives 90 s, which rounds to "environ 2 min restantes"; under a minute the seconds are cut, so
// 45.9 shows 45.
std::optional<QString> AnalysisCoordinator::remainingTimeText() const
{
    const auto debut = startedAt();
    const qint64 faites = completed();
    // Asking for at least one completed photo also keeps the division below from dividing by zero.
    if (!isRunning() || !debut || faites < 1)
        return std::nullopt;
    const double ecoule = std::chrono::duration<double>(horloge.maintenant() - *debut).count();
    const double secondes = ecoule / double(faites) * double(remaining());
    if (!std::isfinite(secondes) || secondes <= 0)
        return std::nullopt;
    if (secondes < 60)
        return formaterTraduit(u"environ %d s restantes"_s, {qint64(secondes)});
    return formaterTraduit(u"environ %d min restantes"_s, {qint64(std::llround(secondes / 60))});
}

// Copies what the run needs out of the photos, in the order given. The context depends on the
// language, so start calls it a second time when the language of the settings may still replace
// the fallback.
QList<AnalysisCoordinator::PhotoJob> AnalysisCoordinator::preparerLesTravaux(
    const QList<std::shared_ptr<Photo>>& photos, MetadataLanguage langue, bool remplacer) const
{
    const bool geocoder = settings_.reverseGeocode();
    QList<PhotoJob> travaux;
    travaux.reserve(photos.size());
    for (const auto& photo : photos) {
        PhotoJob travail{photo->identifier(), photo->fileName(), photo->imageURL(),
            AnalysisContext::pour(*photo, settings_, langue, remplacer), std::nullopt};
        const auto latitude = photo->latitude();
        const auto longitude = photo->longitude();
        // A lookup is planned when the setting is on, the photo has no location yet and both
        // coordinates are known; a latitude alone is not enough.
        if (geocoder && !photo->hasLocation() && latitude && longitude)
            travail.coordonnees = Coordonnees{*latitude, *longitude};
        travaux.append(std::move(travail));
    }
    return travaux;
}

// Used before a run begins: no photo is marked yet and isRunning is still false, so there is
// nothing to put back, unlike in refuserLeLot. Takes the French text and translates it here.
void AnalysisCoordinator::refuser(const QString& message)
{
    setFatalMessage(traduire(message));
    setDernierBilan(BilanDeLot::nouveau(0, 0, true));
}

// Takes the language asked for, then that of the last batch, then that of the settings if it is
// announced. The flag is true only for the fallback: with German in the settings and just English
// and French announced, the result is English and true, and analyserLeLot then checks German
// again.
std::pair<MetadataLanguage, bool> AnalysisCoordinator::choisirLaLangue(std::optional<MetadataLanguage> langue) const
{
    if (langue)
        return {*langue, false};
    if (const auto derniere = langueDuLot())
        return {*derniere, false};
    const MetadataLanguage reglage = settings_.metadataLanguage();
    // Until the account has a list, English and French are taken as announced.
    const QList<MetadataLanguage> annoncees = compte.languesAnnoncees().value_or(
        QList<MetadataLanguage>{MetadataLanguage::anglais, MetadataLanguage::francais});
    if (annoncees.contains(reglage))
        return {reglage, false};
    return {MetadataLanguage::anglais, true};
}

// Returns without a word when already running or given no photo; other refusals leave a message.
// Then it prepares the jobs, resets the counts, marks and saves the photos, and creates the task
// that runs the batch. The photos are saved as being analysed before anything is sent.
void AnalysisCoordinator::start(const QList<std::shared_ptr<Photo>>& photos,
    const std::shared_ptr<ModelContainer>& conteneur, std::optional<MetadataLanguage> langue, bool remplacer)
{
    Q_ASSERT_X(!weak_from_this().expired(), "AnalysisCoordinator::start", "made without std::make_shared");
    if (isRunning() || photos.isEmpty())
        return;
    if (!compte.isSignedIn()) {
        refuser(u"Connectez-vous à votre compte Pictavo pour lancer une analyse."_s);
        return;
    }
    // The counter is shared between coordinators and also covers translations, so isRunning()
    // alone would not see another job under way.
    if (TravauxEnCours::compteurDeTravaux() != 0) {
        refuser(
            u"Une analyse ou une traduction est déjà en cours. Attendez qu'elle finisse pour en lancer une autre."_s);
        return;
    }

    setDernierBilan(std::nullopt);
    // Done before the jobs are prepared, because their contexts are read from the photos at that
    // point.
    appliquerLesValeursParDefaut(photos, &settings_);

    const auto [langueDuLotChoisie, repli] = choisirLaLangue(langue);
    setLangueDuLot(langueDuLotChoisie);
    const MetadataLanguage langueDuReglage = settings_.metadataLanguage();
    Lancement lancement;
    lancement.travaux = preparerLesTravaux(photos, langueDuLotChoisie, remplacer);
    // Its presence is what tells analyserLeLot that the language is a fallback still to be
    // checked.
    if (repli)
        lancement.travauxDuReglage = preparerLesTravaux(photos, langueDuReglage, remplacer);

    // Counts and messages are reset before setIsRunning(true), so that whoever reacts to the start
    // finds none left from the last run.
    setTotal(lancement.travaux.size());
    setCompleted(0);
    setFailed(0);
    setCancelledCount(0);
    setCreditsUsed(0);
    setBarreDesEchecsMasquee(false);
    setCreditsRemaining(compte.credits());
    setFailures({});
    setCurrentFileNames({});
    setThrottleNotice(std::nullopt);
    setFatalMessage(std::nullopt);
    setIsRunning(true);
    setStartedAt(horloge.maintenant());

    // What a photo had before being marked, kept in the order of `photos` so that a failed save
    // can be undone by index.
    struct EtatNote {
        PhotoStatus statut;
        std::optional<QString> erreur;
    };
    QList<EtatNote> notes;
    notes.reserve(photos.size());
    for (const auto& photo : photos) {
        notes.append({photo->status(), photo->analysisError()});
        photo->setStatus(PhotoStatus::enAnalyse);
        photo->setAnalysisError(std::nullopt);
    }
    // If the marks cannot be saved, each photo gets back its former status and error and the run
    // ends before its task exists. Photos without a context skip the save.
    if (ModelContext* contexte = photos.first()->modelContext(); contexte && !Enregistrement::save(*contexte)) {
        for (qsizetype i = 0; i < photos.size(); ++i) {
            photos[i]->setStatus(notes[i].statut);
            photos[i]->setAnalysisError(notes[i].erreur);
        }
        setFatalMessage(Enregistrement::shared().probleme());
        setDernierBilan(BilanDeLot::nouveau(0, 0, true));
        setIsRunning(false);
        setStartedAt(std::nullopt);
        return;
    }

    lancement.categories = categoriesProposees();
    lancement.client = PVClient{settings_.serverURL(), compte.token(), {}};
    lancement.regles = settings_.sanitizeRules();
    lancement.reverseGeocode = settings_.reverseGeocode();
    lancement.remplacer = remplacer;
    lancement.langue = langueDuLotChoisie;
    lancement.langueDuReglage = langueDuReglage;
    lancement.conteneur = conteneur;

    setPlafondMotsCles(settings_.targetTagCount());
    setRemplacerDuLot(remplacer);
    // The identifiers let the later steps find the run's photos again, to spot settled ones and to
    // put back marks left over.
    for (const PhotoJob& travail : lancement.travaux)
        lancement.identifiants.insert(travail.id);
    // A new flag rather than a lowered one: a photo of an earlier run may still hold the old flag
    // and must go on seeing it raised.
    setArret(std::make_shared<DrapeauDArret>());
    setEnAttente({});
    TravauxEnCours::conteneurDesReprises() = conteneur;

    // The run begins on a later turn, holding the coordinator weakly until then: a coordinator
    // gone by that time leaves nothing to do. Once begun, it keeps the coordinator to its end.
    champs.modifier(Champ::task, [&] {
        // `lancement` is moved into the task, so nothing below may read it; `mutable` is what
        // allows it to be moved on to the run.
        task_.emplace([faible = weak_from_this(), lot = analyse, lancement = std::move(lancement)](
                          std::stop_token jeton) mutable -> QCoro::Task<void> {
            co_await ceder();
            const auto soi = faible.lock();
            if (!soi)
                co_return;
            co_await lot(*soi, std::move(lancement), std::move(jeton));
        });
    });
}
