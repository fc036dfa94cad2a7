// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Store/FichierDeMagasin.h"
#include "platform/Store/LectureDetachee.h"
#include "platform/Store/ModelRecord.h"
#include "platform/Store/PersistentIdentifier.h"
#include "platform/Store/PredicatDeRecherche.h"
#include "platform/Store/RegistreParIdentifiant.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QUuid>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

class TransactionDeSauvegarde;
class FileSerie;
class FluxDeChangements;
class QDeadlineTimer;
class ModelContainer;
struct NotificationDeSauvegarde;
class QThread;
struct sqlite3_stmt;
class LigneLue;
class RechercheCompilee;
class RequetePreparee;
namespace ValeursSQLite {
class Requete;
}

// A working set of records over one connection, bound to the thread that made it. Records fetched
// or inserted here are registered once (the same row gives the same object); changes stay pending
// until save(). The main context takes in the saves of the other contexts of its container.
//
// Every method, and every accessor of a record of the context, ends the program when called on
// another thread: a context is never shared between threads, each worker makes its own
// (ModelContainer::nouveauContexte), and a background context keeps its container open.
class ModelContext {
public:
    ~ModelContext();
    ModelContext(const ModelContext&) = delete;
    ModelContext& operator=(const ModelContext&) = delete;

    [[nodiscard]] ModelContainer& container() const { return *conteneur; }
    [[nodiscard]] bool estPrincipal() const { return principal; }
    // A number no other context of this process has (NotificationDeSauvegarde::contexte).
    [[nodiscard]] quint64 numero() const { return numero_; }
    // The change feed of this context's records, on its thread.
    [[nodiscard]] FluxDeChangements& changements() const { return *flux; }

    void insert(const std::shared_ptr<ModelRecord>& record);
    void remove(const std::shared_ptr<ModelRecord>& record);
    [[nodiscard]] bool hasChanges() const;
    // How many records of a type have changes pending: inserted, changed or deleted.
    [[nodiscard]] qsizetype nombreEnAttente(const DescriptionDeType& type) const;

    // Fetches see the context as it stands: pending inserts and changes count, pending deletions
    // do not. Each throws ErreurDeStockage (lecture) on a failed read or a descriptor that names
    // an unknown property or asks what its kind cannot do.

    // The records that the descriptor selects, in its order (storage order without a sort).
    QList<std::shared_ptr<ModelRecord>> fetch(const DescriptionDeType& type, const DescripteurDeRecherche& descripteur);
    // Every record of a type.
    QList<std::shared_ptr<ModelRecord>> fetchAll(
        const DescriptionDeType& type, const std::optional<TriDeRecherche>& tri = {});
    // The records whose "identifier" property is in the set, in no particular order.
    QList<std::shared_ptr<ModelRecord>> fetchByIdentifiers(
        const DescriptionDeType& type, const QSet<QUuid>& identifiants);
    // How many records the predicate selects, without reading them.
    qsizetype fetchCount(const DescriptionDeType& type, const PredicatDeRecherche& predicat = {});
    // The values of `proprietes` (in that order) of each selected record, without making or
    // registering records.
    QList<QList<QVariant>> fetchValues(
        const DescriptionDeType& type, const QStringList& proprietes, const DescripteurDeRecherche& descripteur = {});
    // The registered record, or the stored row, of an identifier; nullptr when there is none.
    std::shared_ptr<ModelRecord> model(const PersistentIdentifier& id);
    // The records of several identifiers, read in batches; identifiers without a row are left out.
    QList<std::shared_ptr<ModelRecord>> models(const QList<PersistentIdentifier>& ids);
    // The same for identifiers that a save of another context inserted, told by `sauvegarde`: the
    // records that save read before its commit (NotificationDeSauvegarde::lus) are taken in as
    // they are, without reading their rows again, unless this context deleted rows, or heard that
    // every identifier was stale, since that commit (those rows are then read again). A record this
    // context holds already stands for its row, as with models().
    QList<std::shared_ptr<ModelRecord>> models(
        const QList<PersistentIdentifier>& ids, const NotificationDeSauvegarde& sauvegarde);
    // The context holds a record of this identifier already (nothing is read).
    [[nodiscard]] bool estEnregistre(const PersistentIdentifier& id) const;
    // Reads at once, a few hundred rows per statement, the deferred properties that records of
    // this context have not read yet: what the first access of each would read, one statement per
    // record. Records of another context, without a row, or with nothing left to read are passed
    // over. A failed read leaves the records it did not reach to read at their first access.
    void chargerLesDiffereesDe(const QList<ModelRecord*>& records);

    // Walks the stored rows of `type` whose numbers `lignes` lists (sorted, increasing), in that
    // order, reading the values of `proprietes` as the visitor asks for them; stops early when it
    // returns false. Rows missing from the store are passed over. What is stored is read: the
    // pending changes of this context are not seen, and no record is made or registered. Meant for
    // a background context that reads many rows for a summary. Throws ErreurDeStockage.
    void parcourirLesLignes(const DescriptionDeType& type, const QStringList& proprietes,
        const std::vector<qint64>& lignes, const std::function<bool(LigneLue&)>& visiteur);

    // Every stored record of a type, in the order of `tri`, made for the context of another
    // thread and registered nowhere: the context of the main thread takes them in with adopter()
    // while this one reads on. Throws ErreurDeStockage as fetches do, and (lecture) for a sort on
    // a deferred property, which a record without a context cannot read. `portion` takes fewer
    // records (see PortionDeLecture).
    LectureDetachee lireDetachee(
        const DescriptionDeType& type, const std::optional<TriDeRecherche>& tri = {}, PortionDeLecture portion = {});
    // The lowest and the highest row number of `type`'s stored rows, none for an empty table: the
    // extent that the parts of a read share (PortionDeLecture::lignes).
    std::optional<std::pair<qint64, qint64>> etendueDesLignes(const DescriptionDeType& type);
    // The parts of one read (lireDetachee over each part of the same number of parts, with the same
    // sort), made one: the records in the order of the whole read. On any thread, the parts handed
    // over whole.
    [[nodiscard]] static LectureDetachee reunir(QList<LectureDetachee> parties);
    // Takes in a detached read of this context's container: the records, as a fetch of every
    // record of that type with the read's sort would give them here. A record this context holds
    // already stands for its row (with its pending changes), rows it deletes are left out, records
    // it inserts are added; with any of those, the whole is sorted again. The store's changes made
    // between the read and this call are not in it: the caller reads again when a save came
    // meanwhile (ModelContainer::nombreDeLivraisons).
    QList<std::shared_ptr<ModelRecord>> adopter(LectureDetachee lecture);
    // On the thread of the read, once it is whole and before it is handed over: does beforehand
    // what adopter() would do on `adoptant`'s thread for every record (its register of the records
    // by identifier, their context and state), so that adopter() is left with the records
    // `adoptant` holds already. Nothing reads the records' values after this on that thread: they
    // belong to `adoptant`, which is not touched here. Without it, adopter() does the whole.
    static void preparerLAdoption(LectureDetachee& lecture, ModelContext& adoptant);

    template <class T>
    QList<std::shared_ptr<T>> fetch(const std::optional<TriDeRecherche>& tri = {})
    {
        return convertir<T>(fetchAll(T::entite(), tri));
    }
    template <class T>
    QList<std::shared_ptr<T>> fetch(const QSet<QUuid>& identifiants)
    {
        return convertir<T>(fetchByIdentifiers(T::entite(), identifiants));
    }
    template <class T>
    QList<std::shared_ptr<T>> fetch(const DescripteurDeRecherche& descripteur)
    {
        return convertir<T>(fetch(T::entite(), descripteur));
    }
    template <class T>
    [[nodiscard]] qsizetype nombreEnAttente() const
    {
        return nombreEnAttente(T::entite());
    }
    template <class T>
    qsizetype fetchCount(const PredicatDeRecherche& predicat = {})
    {
        return fetchCount(T::entite(), predicat);
    }
    template <class T>
    QList<QList<QVariant>> fetchValues(const QStringList& proprietes, const DescripteurDeRecherche& descripteur = {})
    {
        return fetchValues(T::entite(), proprietes, descripteur);
    }

    // The records as the type `T` they are of. A list held by no one else is emptied into the
    // result without touching a record's count of references (100,000 of them at a library's read).
    // The result is made in the room of `place` (emptied first) when it is enough: a room made
    // ready on another thread (placePrete) spares this one its first touches.
    template <class T>
    static QList<std::shared_ptr<T>> convertir(
        QList<std::shared_ptr<ModelRecord>> records, QList<std::shared_ptr<T>> place = {})
    {
        QList<std::shared_ptr<T>> resultat = std::move(place);
        resultat.clear();
        resultat.reserve(records.size());
        if (records.isDetached()) {
            for (auto& record : records)
                resultat.push_back(std::static_pointer_cast<T>(std::move(record)));
            return resultat;
        }
        for (const auto& record : std::as_const(records))
            resultat.push_back(std::static_pointer_cast<T>(record));
        return resultat;
    }

    // A setting of the context's connection (see FichierDeMagasin::reglage), for diagnostics.
    Resultat<QString> reglage(const QString& nom) const;
    // Lets the connection keep up to `kibioctets` KiB of the file's pages in memory (SQLite keeps
    // 2 MiB by default), for a context that writes thousands of rows over the indexes in a few
    // saves: each of its saves then reads and spills far fewer pages. The memory goes with the
    // context. Throws ErreurDeStockage.
    void agrandirLeCacheDesPages(int kibioctets);

    // Writes every pending change in one transaction. Throws ErreurDeStockage on failure; the
    // changes then stay pending. A successful save announces itself on the container's thread.
    // Rows freed by deletions are never numbered again. A record whose row another context deleted
    // meanwhile makes the save fail (ErreurDeStockage::Genre::disparu) and leaves the context as a
    // deleted record, its changes dropped; the other changes stay pending for the next save.
    void save();

    // A save of many changed records made a slice at a time, the caller's loop turning between two
    // calls: the first slices put the records with changes pending when it began in the order of
    // their rows, then one transaction, held open to the commit after the last slice, writes each
    // with what it holds when its row is written; reads of this context see them meanwhile, and the
    // other connections see them once committed, all at once, as with save(). Each call works until
    // `limite` has passed (one record at least) and returns true once nothing is pending any more:
    // changes made to a record after its row was written, or to other records, go into the next
    // save, begun by the next call. Pending
    // insertions or deletions are saved whole by save(). Throws ErreurDeStockage as save() does: the
    // changes of the failed save are pending again (rows found gone leave the context as with save()).
    // The main context's save that went past SQLite's page cache commits on a thread of its own: the
    // calls meanwhile return false at once (true, waiting for it, with an endless `limite`), the
    // records read and change as before, and a use of the connection waits for the commit; the save
    // is announced on a later turn of the loop, or by the call that finds the commit ended.
    [[nodiscard]] bool sauvegarderEnTranches(const QDeadlineTimer& limite);
    // Whether a save in slices is under way (its changes count in hasChanges() until committed).
    [[nodiscard]] bool sauvegardeEnCours() const { return enCours != nullptr; }
    // Writes what the save under way has left and commits it now; nothing when none is under way.
    // Throws as save(). save() does this first.
    void terminerLaSauvegarde();
    // Rolls the save under way back, as a failed one is: nothing of it reaches the store, and its
    // changes are pending again, with those made since it began; nothing when none is under way.
    // For a save whose changes are being taken back before it ends: the next save writes what the
    // records hold then, in one transaction. A save whose commit is already under way on its own
    // thread (a large one) is no longer taken back: this waits for it, and it stands, announced.
    void abandonnerLaSauvegarde();

private:
    friend class ModelContainer;
    friend class ModelRecord;

    // `garde` holds the container open (background contexts); the main context, owned by the
    // container, has none.
    ModelContext(
        ModelContainer& conteneur, std::shared_ptr<ModelContainer> garde, FichierDeMagasin connexion, bool principal);

    void verifierLeFil() const;
    // Throws the read failure of the connection's last step, after telling the container.
    [[noreturn]] void echecDeLecture();
    void marquerModifie(ModelRecord* record);
    // Takes in a save of another context of the same container.
    void fusionner(const NotificationDeSauvegarde& notification);
    void detacher(ModelRecord& record);
    // After a save that found rows gone: their records leave the context as deleted records do.
    void retirerLesDisparus(const QList<ModelRecord*>& disparus);

    // A statement prepared once per connection (up to a bound), reset when given back.
    RequetePreparee preparer(const QString& sql);
    // Reads the rows of a statement (Z_PK, then the columns the type reads with a record), skipping
    // the rows in `exclues`, into records appended to `resultat`: registered here, or, when not
    // `aEnregistrer`, records of no context that know their row. `chaque`, when given, sees each
    // record of no context as it is made, while its values are at hand.
    void lire(const DescriptionDeType& type, sqlite3_stmt* requete, const QSet<qint64>& exclues,
        QList<std::shared_ptr<ModelRecord>>& resultat, bool aEnregistrer = true,
        const std::function<void(const ModelRecord&)>& chaque = {});
    // The number of stored rows of a type.
    qsizetype nombreDeLignes(const DescriptionDeType& type);
    std::shared_ptr<ModelRecord> enregistrer(const DescriptionDeType& type, qint64 ligne, ValeursCompactes&& valeurs);
    // The records of rows, read in pieces of one statement each (registered, or as lire() makes
    // them when not `aEnregistrer`).
    QList<std::shared_ptr<ModelRecord>> lireLesLignes(
        const DescriptionDeType& type, const QList<qint64>& lignes, bool aEnregistrer = true);
    // Within the save, once written: the records of the rows it inserts, registered nowhere, for
    // the main context (NotificationDeSauvegarde::lus); none when they cannot be read.
    QList<std::shared_ptr<ModelRecord>> lireLesInseres();
    // The rows of `type` whose stored values the context overrides (pending changes and
    // deletions), and the records in memory (changed or inserted) that `recherche` selects.
    QSet<qint64> lignesEnAttente(const DescriptionDeType& type) const;
    QList<std::shared_ptr<ModelRecord>> retenusEnMemoire(
        const DescriptionDeType& type, const RechercheCompilee& recherche) const;
    // Reads the record's deferred properties not read yet.
    void chargerLesDifferees(ModelRecord& record);
    // Writes into the record its deferred properties not read yet: from the columns of the current
    // row of `requete` from `premiere` on (colonnesDifferees), bytes kept apart in `support`; or,
    // without `support` (no row), the values of a row that is gone.
    static void ecrireLesDifferees(
        ModelRecord& record, sqlite3_stmt* requete, int premiere, const std::optional<QString>& support);
    // adopter() without a prepared adoption: each record of the read registered here in turn (or
    // left for the one held already); `enAttente` set when one held has pending changes.
    QList<std::shared_ptr<ModelRecord>> adopterUnAUn(LectureDetachee& lecture, bool& enAttente);

    // The changed records in the order of their rows, table by table (see SauvegardeEnTranches).
    [[nodiscard]] std::vector<ModelRecord*> modifiesDansLOrdreDesLignes() const;
    // The steps of save().
    void insererLesNouveaux(TransactionDeSauvegarde& ecriture);
    void ecrireLesModifies(TransactionDeSauvegarde& ecriture);
    // Writes the properties `proprietes` of one changed record; notes it gone when its row is.
    void ecrireUnModifie(TransactionDeSauvegarde& ecriture, ModelRecord& record, const std::bitset<128>& proprietes);
    // The save in slices: its steps, and its rollback with its changes pending again.
    struct SauvegardeEnTranches;
    void commencerEnTranches();
    // Puts the records of the save in the order of their rows, then begins its transaction; false
    // when `limite` has passed first.
    [[nodiscard]] bool ordonnerLesTranches(const QDeadlineTimer& limite);
    [[nodiscard]] bool ecrireUneTranche(const QDeadlineTimer& limite);
    void validerLesTranches();
    // `codeSQLite`: the failure that stopped it, none when it is given up.
    void abandonnerLesTranches(std::optional<int> codeSQLite);
    // The records of `type` the save under way writes that no pending change holds, and the
    // properties it writes of a record (none without a save under way).
    [[nodiscard]] QList<const ModelRecord*> enCoursRetenus(const DescriptionDeType& type) const;
    [[nodiscard]] qsizetype enCoursEnPlus(const DescriptionDeType& type) const { return enCoursRetenus(type).size(); }
    [[nodiscard]] std::bitset<128> enCoursPour(const ModelRecord& record) const;
    // The notification of a save of this context, committed as `validation`.
    [[nodiscard]] NotificationDeSauvegarde notificationDe(quint64 validation) const;
    void supprimerLesRetires(TransactionDeSauvegarde& ecriture);
    // `tenue` holds the container's commits (ModelContainer::tenirLesValidations) until the save
    // is handed over.
    void conclure(TransactionDeSauvegarde& ecriture, quint64 validation, QList<std::shared_ptr<ModelRecord>> lus,
        std::unique_lock<std::mutex> tenue);

    ModelContainer* conteneur;
    std::shared_ptr<ModelContainer> garde;
    FichierDeMagasin connexion;
    bool principal;
    quint64 numero_;
    QThread* fil;
    RegistreParIdentifiant<std::shared_ptr<ModelRecord>> enregistres;
    QList<std::shared_ptr<ModelRecord>> inseres;
    QSet<ModelRecord*> modifies;
    QList<std::shared_ptr<ModelRecord>> supprimes;
    // Prepared statements of this connection by SQL text; finalized before the connection closes.
    std::unordered_map<QString, std::unique_ptr<ValeursSQLite::Requete>> preparees;
    std::unique_ptr<FluxDeChangements> flux;
    // The last commit (ModelContainer's numbering) after which rows may have left this context
    // without a save of another thread telling it (its own deletions, an invalidation): the
    // records that saves up to that one read before their commit may be gone.
    quint64 seuilDesLus = 0;
    // How many records have left this context (detached, or deleted) so far.
    quint64 departs = 0;
    // The save in slices under way, if any.
    std::unique_ptr<SauvegardeEnTranches> enCours;
    // The commit of a save in slices of the main context that went past the page cache, run on a
    // thread of its own (made at the first), the connection left to it until it ends.
    struct ValidationEnFond;
    std::unique_ptr<FileSerie> filDesValidations;
    // Hands the commit of the save in slices, written whole, to that thread.
    void validerEnFond();
    // Whether the save in slices under way has handed its commit over.
    [[nodiscard]] bool valideEnFond() const;
    // Waits for a commit handed over to end: the connection is this thread's again.
    void attendreLaConnexion() const;
    // Takes in the commit handed over once it has ended: announces its save, or rolls it back and
    // throws its failure as validerLesTranches() does.
    void finirLaValidationEnFond();
    // After the commit of the save in slices, numbered `validation`: its notification, delivered
    // once `tenue` (when held) is let go.
    void annoncerLesTranches(quint64 validation, std::unique_lock<std::mutex> tenue);
};
