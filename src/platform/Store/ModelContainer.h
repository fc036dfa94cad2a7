// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Uses Observation (records announce their changes to the change feeds) and Threads (the did-save
// notice and the container's last release are handed to the owning thread's loop).

#include "platform/Store/NotificationDeSauvegarde.h"
#include "platform/Store/PersistentIdentifier.h"
#include "platform/Store/Schema.h"

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

class FichierDeMagasin;
class FileDAppels;
class PointsDeControleDeFond;
class ModelContext;
class QThread;

// Where a container keeps its store: a file (write-ahead-log mode), or memory.
struct ConfigurationDuStockage {
    QString chemin; // path of the store file; empty for a store in memory
    bool enMemoire() const { return chemin.isEmpty(); }
    static ConfigurationDuStockage fichier(const QString& chemin) { return {chemin}; }
    static ConfigurationDuStockage memoire() { return {}; }
};

// A store opened with a schema. Holds the main context (bound to the thread that opened the
// container, the main thread) and makes background contexts with connections of their own.
//
// Lifetime: the container lives as long as anyone holds it, and every background context holds
// it, so a context never outlives its container. When the last holder lets go on another thread,
// or while the container delivers a save to its observers, the container is destroyed on its own
// thread, at the next turn of that thread's event loop.
class ModelContainer : public std::enable_shared_from_this<ModelContainer> {
public:
    // Opens (or creates) the store. A file that is not an SQLite database, or that holds the
    // tables of something else, gives an ErreurDeStockage and is left untouched. Columns that
    // an older store lacks are added; they read as the property's default. Every property marked
    // `indexe` has an index ("ZTABLE_ZCOLUMN_INDEX"), made here when the store lacks it.
    static std::shared_ptr<ModelContainer> ouvrir(const Schema& schema, const ConfigurationDuStockage& configuration);
    ~ModelContainer();
    ModelContainer(const ModelContainer&) = delete;
    ModelContainer& operator=(const ModelContainer&) = delete;

    [[nodiscard]] const Schema& schema() const { return schema_; }
    [[nodiscard]] const ConfigurationDuStockage& configuration() const { return configuration_; }
    [[nodiscard]] const IdentiteDuConteneur& identite() const { return identite_; }
    // Folder of the bytes kept outside the table: ".<name without extension>_SUPPORT" beside the file.
    [[nodiscard]] QString dossierDeSupport() const;
    // The name of that folder for a store file.
    static QString nomDuDossierDeSupport(const QString& cheminDuMagasin);
    [[nodiscard]] ModelContext& mainContext() const { return *principal; }
    // A context with its own connection, bound to the calling thread. It keeps the container open.
    [[nodiscard]] std::unique_ptr<ModelContext> nouveauContexte();
    // Tells every observer that all identifiers of this container are stale (after work done on
    // the store behind the contexts' backs), on behalf of `contexte` when given.
    void toutInvalider(const ModelContext* contexte = nullptr);
    // The did-save signal of this container.
    [[nodiscard]] SauvegardesDuConteneur& sauvegardes() const { return *annonceur; }
    // Whether a context of this container met damaged pages. From then on every save is refused
    // (ErreurDeStockage::Genre::abimee) so that nothing more is written into the damaged file.
    [[nodiscard]] bool estAbime() const { return abime.load(std::memory_order_acquire); }
    // How many saves and invalidations the container has delivered so far, on its thread: a read
    // made apart that the main context takes in later is whole only when none came meanwhile.
    [[nodiscard]] quint64 nombreDeLivraisons() const { return livrees; }

    // How long a statement waits on a lock held by another connection: the main context only
    // briefly (its thread draws the windows), background contexts longer.
    static constexpr int attentePrincipaleMs = 250;
    static constexpr int attenteDeFondMs = 5000;

private:
    friend class ModelContext;

    ModelContainer(const Schema& schema, const ConfigurationDuStockage& configuration);
    static void detruire(ModelContainer* conteneur);
    void preparer();
    FichierDeMagasin ouvrirConnexion(bool principale) const;
    // After a successful save or an invalidation: the main context takes the changes in, then
    // the signal goes out, on the container's thread.
    void annoncer(NotificationDeSauvegarde notification);
    void delivrer(const NotificationDeSauvegarde& notification);
    // Called by the contexts with the SQLite code of every failed step.
    void noterLEchec(int codeSQLite);
    // The commits of every context of the container, one at a time: a context holds this while it
    // commits and numbers its save (++validations), and a context of another thread until its
    // save is handed to the container's thread, so that saves come there in the order of their
    // commits (the records a save read before its commit are then never older than a save
    // delivered before them).
    [[nodiscard]] std::unique_lock<std::mutex> tenirLesValidations() { return std::unique_lock(ordreDesValidations); }

    Schema schema_;
    ConfigurationDuStockage configuration_;
    IdentiteDuConteneur identite_;
    QThread* fil;
    // Deliveries under way on the container's thread (nested when an observer saves).
    int livraisonsEnCours = 0;
    quint64 livrees = 0;
    // A store "in memory" lives in a scratch file of the temporary folder, removed with the
    // container: unlike SQLite's shared in-memory databases, a file lets several connections read
    // and write at once (write-ahead log, busy time-out) instead of failing on table locks.
    QString fichierDeTravail;
    // Brings the notifications of saves made on other threads to the container's thread.
    std::unique_ptr<FileDAppels> livraisons;
    std::unique_ptr<SauvegardesDuConteneur> annonceur;
    // The main context's log is moved into the file on a worker, never inside its commits.
    std::unique_ptr<PointsDeControleDeFond> pointsDeControle;
    std::unique_ptr<ModelContext> principal;
    std::atomic<bool> abime{false};
    std::mutex ordreDesValidations;
    quint64 validations = 0; // guarded by ordreDesValidations
};
