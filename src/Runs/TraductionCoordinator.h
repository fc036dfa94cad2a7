// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Langues/FicheDeLangue.h"
#include "Models/Texte/ReglesDeTexte.h"
#include "Models/Vocabulaires/MetadataLanguage.h"
#include "Models/Calculs/BilanDeLot.h"
#include "Runs/DrapeauDArret.h"
#include "Runs/LotRetenu.h"
#include "Runs/SorteDIssue.h"
#include "Service/BatchHandle.h"
#include "Service/DemandeDeTraduction.h"
#include "Service/PVClient.h"
#include "platform/Observation/ChampsObserves.h"
#include "platform/Threads/Horloge.h"
#include "platform/Threads/TachePrincipale.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUndoStack>
#include <QUuid>

#include <memory>
#include <optional>
#include <stop_token>

class AppSettings;
class ModelContainer;
class ModelContext;
class PVAccount;
class Photo;

// The translation of photos by the remote service into one metadata language: the photo's plan,
// the service's limits, the batch held until it is closed, a bounded group of requests with their
// retries, the answers written into the target's empty fields only, one undo step for the whole
// run, and the summary. The main window owns one (made with std::make_shared: the run holds it
// weakly until it begins); the recovery of held batches makes throwaway ones.
//
// Every field is observed: a read registers the reader, a write notifies only when the value
// changes (the stop flag by identity), `failures` on every write. Main thread only.
class TraductionCoordinator : public std::enable_shared_from_this<TraductionCoordinator> {
public:
    // One failed photo, as the failures bar lists it.
    struct Failure {
        QUuid id; // new for each failure
        QUuid photoID;
        QString fileName;
        QString message;
        bool debitee = false; // the service charged the photo although nothing was kept
        friend bool operator==(const Failure&, const Failure&) = default;
    };

    // One photo's work in a run.
    struct Job {
        QUuid id;
        QString fileName;
        DemandeDeTraduction demande;
        friend bool operator==(const Job&, const Job&) = default;
    };

    // What one photo's job came to.
    struct Outcome {
        using Kind = SorteDIssue;
        QUuid id;
        QString fileName;
        Kind kind = Kind::cancelled;
        FicheDeLangue fiche; // success: the translated texts
        QString message;
        std::optional<QString> fatal; // perdue: the message that stops the run
        qint64 creditsCharged = 0;    // success only
        qint64 creditsRemaining = 0;  // success only
        friend bool operator==(const Outcome&, const Outcome&) = default;
    };

    // Photos whose answer was lost on its way back: identifier to file name.
    using Attentes = QHash<QUuid, QString>;
    // Target-language sheets by photo identifier.
    using Fiches = QHash<QUuid, FicheDeLangue>;

    // The observed fields, as the registrar names them.
    enum class Champ : int {
        isRunning,
        total,
        completed,
        failed,
        barreDesEchecsMasquee,
        cancelledCount,
        failures,
        creditsUsed,
        fatalMessage,
        dernierBilan,
        langueDuLot,
        task,
        arret,
        enAttente,
        avant,
        apres,
    };

    // Over the shared settings and account and the system's clock.
    TraductionCoordinator();
    TraductionCoordinator(AppSettings& settings, PVAccount& compte, Horloge& horloge);
    // A coordinator whose run never ended gives its place back to the runs of the process.
    ~TraductionCoordinator();
    TraductionCoordinator(const TraductionCoordinator&) = delete;
    TraductionCoordinator& operator=(const TraductionCoordinator&) = delete;

#define PICTAVO_CHAMPS_DE_LA_TRADUCTION(C)                          \
    C(total, setTotal, qint64)                                      \
    C(completed, setCompleted, qint64)                              \
    C(failed, setFailed, qint64)                                    \
    C(barreDesEchecsMasquee, setBarreDesEchecsMasquee, bool)        \
    C(cancelledCount, setCancelledCount, qint64)                    \
    C(failures, setFailures, QList<TraductionCoordinator::Failure>) \
    C(creditsUsed, setCreditsUsed, qint64)                          \
    C(fatalMessage, setFatalMessage, std::optional<QString>)        \
    C(dernierBilan, setDernierBilan, std::optional<BilanDeLot>)     \
    C(langueDuLot, setLangueDuLot, std::optional<MetadataLanguage>) \
    C(arret, setArret, std::shared_ptr<DrapeauDArret>)              \
    C(enAttente, setEnAttente, TraductionCoordinator::Attentes)     \
    C(avant, setAvant, TraductionCoordinator::Fiches)               \
    C(apres, setApres, TraductionCoordinator::Fiches)

    PICTAVO_CHAMPS_DE_LA_TRADUCTION(PICTAVO_LECTURE_OBSERVEE)
    PICTAVO_CHAMPS_DE_LA_TRADUCTION(PICTAVO_ECRITURE_OBSERVEE)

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

    // Starts a run translating `photos` of the library `conteneur` into `cible`; the run's undo
    // step goes on `annulation` when one is given. Nothing happens while a run is under way or
    // when no photo needs a translation; a refusal (another run in this process, not signed in,
    // the library cannot be saved) shows in `fatalMessage` and an interrupted `dernierBilan`.
    // Photos over the service's limits fail at once. The run itself begins on a later turn of the
    // main loop.
    void start(const QList<std::shared_ptr<Photo>>& photos, MetadataLanguage cible,
        const std::shared_ptr<ModelContainer>& conteneur, QUndoStack* annulation);

    // (completed + failed + cancelledCount) / total; 0 for an empty run.
    [[nodiscard]] double progress() const;
    // Photos not yet handled, never below 0.
    [[nodiscard]] qint64 remaining() const;

    // Starts a new run, in the last run's language, over the photos of the failures list that
    // `contexte` still holds.
    void relancerLesEchecs(
        const std::shared_ptr<ModelContainer>& conteneur, ModelContext& contexte, QUndoStack* annulation);

    // Asks the service again, under their idempotency keys and at no new charge, for the
    // translations of the photos still in flight of a closed held batch, one at a time, and
    // applies them; photos gone or no longer needing a translation are released. Never fails.
    QCoro::Task<void> reprendre(
        LotRetenu lot, PVClient client, ReglesDeTexte regles, std::shared_ptr<ModelContainer> conteneur);

    // --- The pieces of a run (main thread) ---

    // The bounded group: at most the batch's concurrency of photos in flight, each entered in the
    // held batch's in-flight list before its request leaves, outcomes applied one at a time in
    // the order they come; jobs never started count as cancelled.
    QCoro::Task<void> traduireLesPhotos(QList<Job> travaux, PVClient client, BatchHandle lot, ReglesDeTexte regles,
        std::shared_ptr<ModelContainer> conteneur, std::stop_token jeton);
    // The job of one photo: its request with retries after 2, 4 and 8 s, always under the same key.
    // Touches nothing but the stop flag it is given; never throws.
    static QCoro::Task<Outcome> traduireUnePhoto(Job travail, PVClient client, QString lot,
        std::shared_ptr<DrapeauDArret> arret, Horloge& horloge, std::stop_token jeton);
    // Applies one outcome: credits, the photo's empty fields (inside the undo tracking), the held
    // batch's in-flight list, then a save. A failed save stops the run.
    void appliquerResultat(const Outcome& issue, const QString& lot, const ReglesDeTexte& regles,
        const std::shared_ptr<ModelContainer>& conteneur);
    // The end of an accepted run: the undo step, the summary, the run no longer under way.
    void terminer(QUndoStack* annulation, const std::shared_ptr<ModelContainer>& conteneur);

    // The sheet a reply's "fields" hold: title and caption trimmed, keywords trimmed of spaces
    // (line breaks kept) with the empty ones dropped.
    [[nodiscard]] static FicheDeLangue ficheDepuisReponse(const QJsonObject& champs);
    // "<batch>:<IDENTIFIER>:traduction".
    [[nodiscard]] static QString cleDIdempotence(const QString& lot, const QUuid& photo);

    [[nodiscard]] ObservationRegistrar& registrar() const
    {
        return champs.registrar();
    }

private:
    // What a started run carries to its task.
    struct Lancement {
        MetadataLanguage cible{};
        QPointer<QUndoStack> annulation;
        std::shared_ptr<ModelContainer> conteneur;
        QList<Job> travaux;
        QList<MetadataLanguage> offertes;
        PVClient client;
        ReglesDeTexte regles;
    };

    // The run task, from the language check to the end.
    static QCoro::Task<void> traduireLeLot(
        std::shared_ptr<TraductionCoordinator> soi, Lancement lancement, std::stop_token jeton);
    // The jobs still to send once the recovery has run: photos gone are dropped as cancelled,
    // photos translated meanwhile count as completed.
    QList<Job> travauxRestants(const Lancement& lancement);
    // A refused start: the message and an interrupted summary, nothing else.
    void refuser(const QString& message);
    void ajouterUnEchec(const QUuid& photo, const QString& fileName, const QString& message, bool debitee);
    // The run-stopping message, when none was set before; the stop flag goes up.
    void arreter(const std::optional<QString>& message);
    void nePlusAttendre(const QUuid& photo);
    // The balance the service told: the account's, then its cache.
    void noterLeSolde(qint64 credits);

    AppSettings& settings_;
    PVAccount& compte;
    Horloge& horloge;

    PICTAVO_CHAMPS_DE_LA_TRADUCTION(PICTAVO_MEMBRE_OBSERVE)
    bool isRunning_ = false;
    std::optional<TachePrincipale<void>> task_;
    ChampsObserves<Champ> champs{Champ::failures};
};

// Writes `fiches` (target-language sheets) back into their photos of `contexte`, each against its
// `reference` sheet: a title or caption changed since, differing from both, stays; keywords are
// merged three ways, so that later edits survive. Photos without both sheets are left alone.
// The undo and redo of a translation run. Returns the result of the final save.
bool restaurerFiches(const TraductionCoordinator::Fiches& fiches, const TraductionCoordinator::Fiches& reference,
    ModelContext& contexte, MetadataLanguage langue);
