// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Texte/ReglesDeTexte.h"
#include "Models/Vocabulaires/MetadataLanguage.h"
#include "Runs/AnalysisResult.h"
#include "Models/Calculs/BilanDeLot.h"
#include "Runs/DrapeauDArret.h"
#include "Runs/GeocodingService.h"
#include "Runs/LotRetenu.h"
#include "Runs/SorteDIssue.h"
#include "Service/AnalysisContext.h"
#include "Service/BatchHandle.h"
#include "Service/PVClient.h"
#include "platform/Observation/ChampsObserves.h"
#include "platform/Threads/Horloge.h"
#include "platform/Threads/TachePrincipale.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class AppSettings;
class ModelContainer;
class PVAccount;
class Photo;

// The state of the analysis of photos by the remote service: the counters, failures, credits and
// messages of the current or last run, the start of a run with its refusals, the progress figures
// and the time left. The main window owns one (made with std::make_shared: the run holds it weakly
// until it begins); the analysis sheet, the progress bar and the banners watch it.
//
// Every field is observed: a read registers the reader, a write notifies only when the value
// changes (the stop flag by identity), `failures` on every write. Main thread only.
class AnalysisCoordinator : public std::enable_shared_from_this<AnalysisCoordinator> {
public:
    // One failed photo, as the failures bar lists it.
    struct Failure {
        QUuid id; // new for each failure
        QUuid photoID;
        QString fileName;
        QString message;
        friend bool operator==(const Failure&, const Failure&) = default;
    };

    struct Coordonnees {
        double latitude = 0;
        double longitude = 0;
        friend bool operator==(const Coordonnees&, const Coordonnees&) = default;
    };

    // One photo's work in a run.
    struct PhotoJob {
        QUuid id;
        QString fileName;
        QUrl url; // the file whose pixels are sent
        AnalysisContext context;
        std::optional<Coordonnees> coordonnees; // only when the place is to be looked up
        friend bool operator==(const PhotoJob&, const PhotoJob&) = default;
    };

    // What one photo's job came to.
    struct PhotoOutcome {
        using Kind = SorteDIssue;
        QUuid id;
        QString fileName;
        Kind kind = Kind::cancelled;
        AnalysisResult result;
        QString message;
        std::optional<QString> fatal;
        qint64 creditsCharged = 0;                   // success only
        qint64 creditsRemaining = 0;                 // success only
        std::optional<GeocodingService::Place> lieu; // the place of the job's coordinates
        friend bool operator==(const PhotoOutcome&, const PhotoOutcome&) = default;
    };

    // What a started run carries to the batch run.
    struct Lancement {
        QList<PhotoJob> travaux; // for `langue`
        // For the settings' language, when the start fell back to English because the service had
        // not announced it: the run asks the service again and keeps one of the two lists.
        std::optional<QList<PhotoJob>> travauxDuReglage;
        QSet<QUuid> identifiants;
        std::shared_ptr<ModelContainer> conteneur;
        PVClient client;
        bool remplacer = false;
        MetadataLanguage langue{};
        MetadataLanguage langueDuReglage{};
        QStringList categories;
        ReglesDeTexte regles;
        bool reverseGeocode = false;
    };

    // Photos whose result was lost in flight: identifier to file name.
    using Attentes = QHash<QUuid, QString>;

    // The batch run: opens the batch, analyses the photos, closes it and ends the run.
    using AnalyseDuLot = std::function<QCoro::Task<void>(AnalysisCoordinator&, Lancement, std::stop_token)>;

    // The observed fields, as the registrar names them.
    enum class Champ : int {
        plafondMotsCles,
        remplacerDuLot,
        isRunning,
        total,
        completed,
        failed,
        barreDesEchecsMasquee,
        cancelledCount,
        currentFileNames,
        failures,
        creditsUsed,
        creditsRemaining,
        startedAt,
        throttleNotice,
        fatalMessage,
        dernierBilan,
        task,
        arret,
        enAttente,
        geocodagesEnCours,
        langueDuLot,
    };

    // The batch run of the program: analyserLeLot.
    [[nodiscard]] static AnalyseDuLot analyseDuLot();

    // Over the shared settings and account and the system's clock, with the program's batch run.
    AnalysisCoordinator();
    explicit AnalysisCoordinator(AnalyseDuLot analyse);
    AnalysisCoordinator(AnalyseDuLot analyse, AppSettings& settings, PVAccount& compte, Horloge& horloge);
    // A coordinator whose run never began gives its place back to the runs of the process.
    ~AnalysisCoordinator();
    AnalysisCoordinator(const AnalysisCoordinator&) = delete;
    AnalysisCoordinator& operator=(const AnalysisCoordinator&) = delete;

#define PICTAVO_CHAMPS_DE_L_ANALYSE(C)                            \
    C(plafondMotsCles, setPlafondMotsCles, qint64)                \
    C(remplacerDuLot, setRemplacerDuLot, bool)                    \
    C(total, setTotal, qint64)                                    \
    C(completed, setCompleted, qint64)                            \
    C(failed, setFailed, qint64)                                  \
    C(barreDesEchecsMasquee, setBarreDesEchecsMasquee, bool)      \
    C(cancelledCount, setCancelledCount, qint64)                  \
    C(currentFileNames, setCurrentFileNames, QStringList)         \
    C(failures, setFailures, QList<AnalysisCoordinator::Failure>) \
    C(creditsUsed, setCreditsUsed, qint64)                        \
    C(creditsRemaining, setCreditsRemaining, qint64)              \
    C(startedAt, setStartedAt, std::optional<Horloge::Instant>)   \
    C(throttleNotice, setThrottleNotice, std::optional<QString>)  \
    C(fatalMessage, setFatalMessage, std::optional<QString>)      \
    C(dernierBilan, setDernierBilan, std::optional<BilanDeLot>)   \
    C(arret, setArret, std::shared_ptr<DrapeauDArret>)            \
    C(enAttente, setEnAttente, AnalysisCoordinator::Attentes)     \
    C(geocodagesEnCours, setGeocodagesEnCours, QSet<QUuid>)       \
    C(langueDuLot, setLangueDuLot, std::optional<MetadataLanguage>)

    PICTAVO_CHAMPS_DE_L_ANALYSE(PICTAVO_LECTURE_OBSERVEE)
    PICTAVO_CHAMPS_DE_L_ANALYSE(PICTAVO_ECRITURE_OBSERVEE)

    // A run is under way. Every change moves the process's count of running analyses and
    // translations by one.
    [[nodiscard]] bool isRunning() const;
    void setIsRunning(bool enCours);

    // The task of the current or last run; none before the first.
    [[nodiscard]] const std::optional<TachePrincipale<void>>& task() const;

    [[nodiscard]] AppSettings& settings() const
    {
        return settings_;
    }

    // Starts a run over `photos` of the library `conteneur`, in `langue` (none: the last batch's
    // language, else the settings' one when the service writes it, else English for now) with
    // the replace flag. Nothing happens while a run is under way or without photos; a refusal
    // (not signed in, another run in this process, the marked photos cannot be saved) shows in
    // `fatalMessage` and an interrupted `dernierBilan`. The run itself begins on a later turn of
    // the main loop.
    void start(const QList<std::shared_ptr<Photo>>& photos, const std::shared_ptr<ModelContainer>& conteneur,
        std::optional<MetadataLanguage> langue, bool remplacer);

    // (completed + failed + cancelledCount) / total; 0 for an empty run.
    [[nodiscard]] double progress() const;
    // Photos not yet handled, never below 0.
    [[nodiscard]] qint64 remaining() const;
    // "environ 42 s restantes" or "environ 3 min restantes", translated, from the pace so far;
    // none while idle, before the first success or without a finite positive estimate.
    [[nodiscard]] std::optional<QString> remainingTimeText() const;

    // One job per photo, in order, for a run in `langue`: coordinates only when reverse geocoding
    // is on, the photo has no place yet and both coordinates are known.
    [[nodiscard]] QList<PhotoJob> preparerLesTravaux(
        const QList<std::shared_ptr<Photo>>& photos, MetadataLanguage langue, bool remplacer) const;

    [[nodiscard]] ObservationRegistrar& registrar() const
    {
        return champs.registrar();
    }

    // --- The batch run (main thread) ---

    // The whole run of one batch: language, photos settled meanwhile, opening, warm-up photo,
    // the bounded group, close, results in flight, release, summary.
    static QCoro::Task<void> analyserLeLot(AnalysisCoordinator& soi, Lancement lancement, std::stop_token jeton);

    // The job of one photo: place, file, image, then the request with its retries after 2, 4
    // and 8 s. Never throws; touches neither the photo nor the counters.
    QCoro::Task<PhotoOutcome> analyserUnePhoto(PhotoJob travail, PVClient client, BatchHandle lot,
        MetadataLanguage langue, QStringList categories, std::stop_token jeton);
    // Appends a file name being sent, keeping the 12 most recent.
    void noterFichierEnCours(const QString& nom);
    // No run-stopping message, no stop asked, the task not cancelled.
    [[nodiscard]] bool peutContinuer(const std::stop_token& jeton) const;

    // Records one outcome: counters, balance, the photo (inside the undo tracking), the held
    // batch's in-flight list, then a save. A failed save stops the run.
    void enregistrerLIssue(const PhotoOutcome& issue, const QString& lot, MetadataLanguage langue, bool ascii,
        const QString& interdits, bool geocodage, const std::shared_ptr<ModelContainer>& conteneur);
    // Writes a result into the photo, field by field, under the run's replace flag.
    void appliquerLeResultat(const AnalysisResult& resultat, Photo& photo, MetadataLanguage langue, bool ascii,
        const QString& interdits, bool geocodage, const std::shared_ptr<ModelContainer>& conteneur);
    // Starts a new run over the photos of the failures list still in the library.
    void relancerLesEchecs(const std::shared_ptr<ModelContainer>& conteneur);

    // Asks again, by their idempotency keys, for the results of the photos in flight of a closed
    // held batch, one at a time, with each photo's own upload image made with `parametres`.
    QCoro::Task<void> recupererLesAnalysesEnVol(LotRetenu lot, PVClient client, MetadataLanguage langue,
        QStringList categories, bool ascii, QString interdits, AnalysisParameters parametres,
        std::shared_ptr<ModelContainer> conteneur);
    // The same for a held batch an earlier run left, through a coordinator of its own.
    static QCoro::Task<void> reprendre(LotRetenu lot, PVClient client, std::shared_ptr<ModelContainer> conteneur,
        AppSettings& settings, PVAccount& compte);

    // The idempotency key of a photo's analysis in a batch: "<batch>:<IDENTIFIER>".
    [[nodiscard]] static QString cleDIdempotence(const QString& lot, const QUuid& photo);

private:
    // The end of the run, from the close of the batch to the summary.
    QCoro::Task<void> terminer(const Lancement& lancement, const BatchHandle& lot, MetadataLanguage langue);
    // A refused run: the message, the photos back to be analysed, an interrupted summary.
    void refuserLeLot(const Lancement& lancement, const QString& message);
    // The balance the service told: the account's, its cache, then the coordinator's.
    void noterLeSolde(qint64 credits);
    // The photo's place from a lookup, when it has none yet.
    static void appliquerLeLieu(const GeocodingService::Outcome& issue, Photo& photo);
    // The late place lookup of a photo with coordinates and no place.
    void lieuTardif(const Photo& photo, const std::shared_ptr<ModelContainer>& conteneur);

private:
    // A refused start: the message and an interrupted summary, nothing else.
    void refuser(const QString& message);
    // The language of the batch, and whether the start fell back to English.
    [[nodiscard]] std::pair<MetadataLanguage, bool> choisirLaLangue(std::optional<MetadataLanguage> langue) const;

    AnalyseDuLot analyse;
    AppSettings& settings_;
    PVAccount& compte;
    Horloge& horloge;

    PICTAVO_CHAMPS_DE_L_ANALYSE(PICTAVO_MEMBRE_OBSERVE)
    bool isRunning_ = false;
    std::optional<TachePrincipale<void>> task_;
    ChampsObserves<Champ> champs{Champ::failures};
};
