// SPDX-License-Identifier: GPL-3.0-or-later
// The save of many changed records a slice at a time (ModelContext::sauvegarderEnTranches).
#include "platform/Store/ModelContext.h"

#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/TransactionDeSauvegarde.h"
#include "platform/Threads/FileDAppels.h"
#include "platform/Threads/FileSerie.h"

#include <QDeadlineTimer>

#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <vector>

// A commit handed to the thread of the commits: its end, and its number or its failure.
struct ModelContext::ValidationEnFond {
    std::mutex verrou;
    std::condition_variable signal;
    bool finie = false;
    quint64 numero = 0;
    std::exception_ptr echec;

    void attendre()
    {
        std::unique_lock tenue(verrou);
        signal.wait(tenue, [this] { return finie; });
    }
    [[nodiscard]] bool estFinie()
    {
        const std::lock_guard tenue(verrou);
        return finie;
    }
};

// The records changed when it began, put in the order of their rows over the first slices, then
// its transaction, held open over the slices that write them, with the records written and the
// properties each had changed. A record stays among the pending changes until its row is written
// in this save: whatever it holds by then is written, and one that left the context meanwhile
// (its pointer is then compared, never followed) is not.
struct ModelContext::SauvegardeEnTranches {
    SauvegardeEnTranches(sqlite3* connexion, QString support) : ecriture(connexion, std::move(support)) {}

    struct AEcrire {
        std::shared_ptr<ModelRecord> record;
        std::bitset<128> proprietes;
    };
    using Cle = std::pair<const DescriptionDeType*, qint64>;
    TransactionDeSauvegarde ecriture;
    // The pending changes when it began; `lus` of them have their place in `ordre` so far.
    std::vector<ModelRecord*> aOrdonner;
    size_t lus = 0;
    std::vector<std::pair<Cle, ModelRecord*>> ordre;
    // Sorted, and the transaction begun.
    bool ordonnee = false;
    size_t suivant = 0;
    std::vector<AEcrire> records;
    QHash<const ModelRecord*, qsizetype> positions;
    // What its notification tells of the records written, unless some record left the context
    // (the count of departures moved) since it began.
    QList<PersistentIdentifier> ids;
    QList<std::bitset<128>> proprietes;
    quint64 departsAuDebut = 0;
    // How far the sort of `ordre` has come.
    struct Tri {
        size_t tries = 0;
        size_t largeur = 0;
        size_t fusionnes = 0;
    } tri;
    // Pages SQLite had spilled from its cache into the log when its transaction began.
    int debordeesAuDebut = 0;
    // Its commit, once handed over.
    std::shared_ptr<ValidationEnFond> validation;
};

namespace {

// Sorts `ordre` by its keys, a step at a time until `limite` has passed (one step at least), `tri`
// keeping its progress from one call to the next; true once sorted.
template <class Elements, class Tri>
bool trierParMorceaux(Elements& ordre, Tri& tri, const QDeadlineTimer& limite)
{
    constexpr size_t morceau = 4096;
    const auto avant = [](const auto& a, const auto& b) { return a.first < b.first; };
    const size_t nombre = ordre.size();
    while (tri.tries < nombre) {
        const size_t fin = std::min(tri.tries + morceau, nombre);
        std::sort(ordre.begin() + ptrdiff_t(tri.tries), ordre.begin() + ptrdiff_t(fin), avant);
        tri.tries = fin;
        if (tri.tries < nombre && limite.hasExpired())
            return false;
    }
    if (tri.largeur == 0)
        tri.largeur = morceau;
    while (tri.largeur < nombre) {
        while (tri.fusionnes + tri.largeur < nombre) {
            const auto debut = ordre.begin() + ptrdiff_t(tri.fusionnes);
            const size_t fin = std::min(tri.fusionnes + 2 * tri.largeur, nombre);
            std::inplace_merge(debut, debut + ptrdiff_t(tri.largeur), ordre.begin() + ptrdiff_t(fin), avant);
            tri.fusionnes = fin;
            if (limite.hasExpired())
                return false;
        }
        tri.fusionnes = 0;
        tri.largeur *= 2;
    }
    return true;
}

} // namespace

bool ModelContext::sauvegarderEnTranches(const QDeadlineTimer& limite)
{
    verifierLeFil();
    if (valideEnFond()) {
        if (!limite.isForever() && !enCours->validation->estFinie())
            return false;
        finirLaValidationEnFond();
        return !hasChanges();
    }
    if (!enCours) {
        if (!inseres.isEmpty() || !supprimes.isEmpty()) {
            save();
            return !hasChanges();
        }
        if (modifies.isEmpty())
            return true;
        commencerEnTranches();
        if (limite.hasExpired())
            return false;
    }
    // The commit comes with a slice of its own when this one has written rows and had its time.
    const bool aEcrire = !enCours->ordonnee || enCours->suivant < enCours->ordre.size();
    if (!ecrireUneTranche(limite) || (aEcrire && limite.hasExpired()))
        return false;
    // Past the page cache, SQLite has spilled pages into the log as the rows were written, and
    // pages written again since (those a row's growth splits) make the commit read back and sum
    // the whole log: 150-200 ms for 100,000 photos. That commit runs on a thread of its own.
    int debordees = 0;
    int plusHaut = 0;
    sqlite3_db_status(connexion.connexion(), SQLITE_DBSTATUS_CACHE_SPILL, &debordees, &plusHaut, 0);
    if (principal && debordees > enCours->debordeesAuDebut
        && enCours->ecriture.disparus.isEmpty()) {
        validerEnFond();
        return false;
    }
    validerLesTranches();
    return !hasChanges();
}

void ModelContext::terminerLaSauvegarde()
{
    verifierLeFil();
    if (!enCours)
        return;
    if (valideEnFond()) {
        finirLaValidationEnFond();
        return;
    }
    (void)ecrireUneTranche(QDeadlineTimer(QDeadlineTimer::Forever));
    validerLesTranches();
}

void ModelContext::abandonnerLaSauvegarde()
{
    verifierLeFil();
    if (!enCours)
        return;
    if (!valideEnFond()) {
        abandonnerLesTranches(std::nullopt);
        return;
    }
    // Its commit is under way and is no longer taken back: it stands, announced; a failed one is
    // rolled back, as this asks.
    try {
        finirLaValidationEnFond();
    } catch (const ErreurDeStockage&) {
    }
}

bool ModelContext::valideEnFond() const
{
    return enCours && enCours->validation;
}

void ModelContext::attendreLaConnexion() const
{
    if (valideEnFond())
        enCours->validation->attendre();
}

void ModelContext::validerEnFond()
{
    if (!filDesValidations)
        filDesValidations = std::make_unique<FileSerie>(QStringLiteral("pictavo.validations"));
    auto validation = std::make_shared<ValidationEnFond>();
    enCours->validation = validation;
    // Nothing else uses the transaction or the connection until the commit has ended: each use
    // of the connection here waits for it first (attendreLaConnexion).
    filDesValidations->ajouter([this, validation, ecriture = &enCours->ecriture, conteneur = conteneur] {
        {
            // Numbered, and its taking in queued with the deliveries of the other threads' saves,
            // under the container's order of commits: saves reach the main thread in that order.
            const auto tenue = conteneur->tenirLesValidations();
            try {
                ecriture->valider();
                validation->numero = ++conteneur->validations;
                conteneur->livraisons->poster([this, validation] {
                    if (enCours && enCours->validation == validation)
                        finirLaValidationEnFond();
                });
            } catch (...) {
                validation->echec = std::current_exception();
            }
        }
        {
            const std::lock_guard tenue(validation->verrou);
            validation->finie = true;
        }
        validation->signal.notify_all();
    });
}

void ModelContext::finirLaValidationEnFond()
{
    const std::shared_ptr<ValidationEnFond> validation = enCours->validation;
    validation->attendre();
    if (validation->echec) {
        enCours->validation.reset();
        try {
            std::rethrow_exception(validation->echec);
        } catch (const ErreurDeStockage& erreur) {
            abandonnerLesTranches(erreur.codeSQLite);
            throw;
        } catch (...) {
            abandonnerLesTranches(std::nullopt);
            throw;
        }
    }
    annoncerLesTranches(validation->numero, {});
}

void ModelContext::commencerEnTranches()
{
    if (conteneur->estAbime())
        throw ErreurDeStockage(ErreurDeStockage::Genre::abimee, SQLITE_CORRUPT,
            QStringLiteral("enregistrement refusé : une partie du fichier ne se lit plus"));
    // Over many records, what each costs (its row read, its place, its guard) goes into the slices:
    // here, only the pointers are copied.
    auto tranches = std::make_unique<SauvegardeEnTranches>(connexion.connexion(), conteneur->dossierDeSupport());
    tranches->aOrdonner.assign(modifies.cbegin(), modifies.cend());
    const size_t nombre = tranches->aOrdonner.size();
    tranches->ordre.reserve(nombre);
    tranches->records.reserve(nombre);
    tranches->positions.reserve(qsizetype(nombre));
    tranches->ids.reserve(qsizetype(nombre));
    tranches->proprietes.reserve(qsizetype(nombre));
    tranches->departsAuDebut = departs;
    enCours = std::move(tranches);
}

bool ModelContext::ordonnerLesTranches(const QDeadlineTimer& limite)
{
    SauvegardeEnTranches& tranches = *enCours;
    while (tranches.lus < tranches.aOrdonner.size()) {
        ModelRecord* record = tranches.aOrdonner[tranches.lus++];
        if (modifies.contains(record))
            tranches.ordre.push_back({{&record->description(), record->ligne}, record});
        if (tranches.lus % 64 == 0 && limite.hasExpired())
            return false;
    }
    // Written in the order of their rows: each page of the store is changed once, where the order
    // of the set had it written (and, past the page cache, spilled to the log) once per row it
    // holds, and the commit then checksum the log again over every page written twice. Sorted a
    // slice at a time: runs of a few thousand, then merged two by two (100,000 sorted at once held
    // the thread 15-20 ms).
    if (!trierParMorceaux(tranches.ordre, tranches.tri, limite))
        return false;
    tranches.aOrdonner = {};
    tranches.ecriture.commencer();
    int plusHaut = 0;
    sqlite3_db_status(connexion.connexion(), SQLITE_DBSTATUS_CACHE_SPILL, &tranches.debordeesAuDebut, &plusHaut, 0);
    tranches.ordonnee = true;
    return true;
}

bool ModelContext::ecrireUneTranche(const QDeadlineTimer& limite)
{
    SauvegardeEnTranches& tranches = *enCours;
    try {
        if (!tranches.ordonnee && !ordonnerLesTranches(limite))
            return false;
        while (tranches.suivant < tranches.ordre.size()) {
            ModelRecord* record = tranches.ordre[tranches.suivant++].second;
            // A record that left the context or was deleted meanwhile is not written, as save()
            // writes only the persistent ones.
            if (modifies.contains(record) && record->contexte == this
                && record->etat == ModelRecord::Etat::persistant) {
                std::shared_ptr<ModelRecord> garde = enregistres.value(record->persistentModelID());
                if (garde) {
                    modifies.remove(record);
                    const std::bitset<128> proprietes = record->modifiees;
                    // From now on the record's bits tell the changes made after its row was written.
                    record->modifiees.reset();
                    tranches.positions.insert(record, qsizetype(tranches.records.size()));
                    tranches.records.push_back({std::move(garde), proprietes});
                    tranches.ids.push_back(record->persistentModelID());
                    tranches.proprietes.push_back(proprietes);
                    ecrireUnModifie(tranches.ecriture, *record, proprietes);
                }
            }
            if (tranches.suivant % 16 == 0 && limite.hasExpired())
                break;
        }
    } catch (const ErreurDeStockage& erreur) {
        abandonnerLesTranches(erreur.codeSQLite);
        throw;
    }
    return tranches.suivant >= tranches.ordre.size();
}

void ModelContext::validerLesTranches()
{
    SauvegardeEnTranches& tranches = *enCours;
    std::unique_lock<std::mutex> tenue;
    quint64 validation = 0;
    try {
        if (!tranches.ecriture.disparus.isEmpty())
            throw ErreurDeStockage(ErreurDeStockage::Genre::disparu, 0,
                QStringLiteral("%1 enregistrement(s) supprimé(s) entre-temps par une autre tâche ; leurs modifications "
                               "sont abandonnées")
                    .arg(tranches.ecriture.disparus.size()));
        tenue = conteneur->tenirLesValidations();
        tranches.ecriture.valider();
        validation = ++conteneur->validations;
    } catch (const ErreurDeStockage& erreur) {
        if (tenue.owns_lock())
            tenue.unlock();
        abandonnerLesTranches(erreur.codeSQLite);
        throw;
    }
    annoncerLesTranches(validation, std::move(tenue));
}

void ModelContext::annoncerLesTranches(quint64 validation, std::unique_lock<std::mutex> tenue)
{
    const std::unique_ptr<SauvegardeEnTranches> faite = std::move(enCours);
    NotificationDeSauvegarde notification = notificationDe(validation);
    if (departs == faite->departsAuDebut) {
        notification.modifies = std::move(faite->ids);
        notification.proprietesModifiees = std::move(faite->proprietes);
    } else {
        for (const auto& [record, proprietes] : faite->records) {
            if (record->contexte != this || record->etat != ModelRecord::Etat::persistant)
                continue;
            notification.modifies.push_back(record->persistentModelID());
            notification.proprietesModifiees.push_back(proprietes);
        }
    }
    faite->ecriture.retirerLesFichiersLiberes();
    // Delivered at once on this thread, where an observer may save again: the commits are let go
    // first.
    if (tenue.owns_lock())
        tenue.unlock();
    conteneur->annoncer(std::move(notification));
}

void ModelContext::abandonnerLesTranches(std::optional<int> codeSQLite)
{
    const std::unique_ptr<SauvegardeEnTranches> tranches = std::move(enCours);
    if (codeSQLite)
        conteneur->noterLEchec(*codeSQLite);
    tranches->ecriture.annuler();
    retirerLesDisparus(tranches->ecriture.disparus);
    // The changes are pending again, with those made since the save began.
    for (const auto& [record, proprietes] : tranches->records) {
        if (record->contexte != this)
            continue;
        record->modifiees |= proprietes;
        modifies.insert(record.get());
    }
}

QList<const ModelRecord*> ModelContext::enCoursRetenus(const DescriptionDeType& type) const
{
    QList<const ModelRecord*> retenus;
    if (!enCours)
        return retenus;
    for (const auto& aEcrire : enCours->records) {
        ModelRecord* record = aEcrire.record.get();
        if (&record->description() == &type && record->contexte == this
            && record->etat == ModelRecord::Etat::persistant && !modifies.contains(record))
            retenus.push_back(record);
    }
    return retenus;
}

std::bitset<128> ModelContext::enCoursPour(const ModelRecord& record) const
{
    if (!enCours)
        return {};
    const auto position = enCours->positions.constFind(&record);
    return position == enCours->positions.cend() ? std::bitset<128>() : enCours->records[size_t(*position)].proprietes;
}

NotificationDeSauvegarde ModelContext::notificationDe(quint64 validation) const
{
    NotificationDeSauvegarde notification;
    notification.conteneur = conteneur->identite();
    notification.contexte = numero_;
    notification.duContextePrincipal = principal;
    notification.validation = validation;
    return notification;
}
