// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Photos/RetraitEnFond.h"

#include "Library/Annulations/FileDesLots.h"
#include "Library/Photos/Enregistrement.h"
#include "Library/Vignettes/CacheDeVignettes.h"
#include "Library/Vignettes/Vignettes.h"
#include "Models/Records/Photo.h"
#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/ActeurDeModele.h"
#include "platform/Threads/LacherHorsDuFil.h"

#include <QDeadlineTimer>
#include <QFuture>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Photos per save: each save is one transaction, which holds the store's other writers back while
// it runs, and one delivery to the main thread, whose list and views take its photos in one turn.
constexpr qsizetype parSauvegarde = 1'000;
// The pages the actor's connection keeps in memory, in KiB: the rows of 10,000 photos and the
// pages of the indexes they reach. With SQLite's 2 MiB each save of a thousand read again and
// spilled the pages of the save before, which cost it half its time.
constexpr int cacheDesPagesKio = 64 * 1024;

// A work of the queue of batch works that writes on an actor of its own: `ecrire` runs there once
// the main context has nothing pending (`debut` just before, on the main thread), and `fin` on the
// main thread once it has returned.
FileDesLots::Travail surUnActeur(ModelContext& principal, std::function<qsizetype(ModelContext&)> ecrire,
    RetraitEnFond::Fin fin, RetraitEnFond::Debut debut = {})
{
    struct Etat {
        std::unique_ptr<ActeurDeModele> acteur;
        std::optional<QFuture<void>> futur;
        bool commence = false;
        // The work's outcome, handed over under a lock of its own rather than through the future's
        // store of results.
        std::mutex verrou;
        qsizetype faites = 0;
        std::exception_ptr echec;
    };
    auto etat = std::make_shared<Etat>();
    return [etat, contexte = &principal, ecrire = std::move(ecrire), fin = std::move(fin),
               debut = std::move(debut)](const QDeadlineTimer& limite) {
        if (!etat->futur) {
            // The actor reads the store: what the main context holds unsaved of these photos (a
            // batch edit being saved) is written first. A failed save is recorded and passed.
            if (contexte->hasChanges() && !Enregistrement::avancer(*contexte, limite))
                return false;
            // What the caller does as the work starts takes a slice of its own.
            if (debut && !etat->commence) {
                etat->commence = true;
                debut();
                return false;
            }
            etat->acteur = std::make_unique<ActeurDeModele>(
                contexte->container().shared_from_this(), QStringLiteral("pictavo.retrait"));
            etat->futur = etat->acteur->executer([etat, ecrire](ModelContext& sien) {
                try {
                    sien.agrandirLeCacheDesPages(cacheDesPagesKio);
                    const qsizetype faites = ecrire(sien);
                    const std::lock_guard tenue(etat->verrou);
                    etat->faites = faites;
                } catch (...) {
                    const std::lock_guard tenue(etat->verrou);
                    etat->echec = std::current_exception();
                }
            });
        }
        if (!etat->futur->isFinished()) {
            if (!limite.isForever())
                return false;
            etat->futur->waitForFinished();
        }
        qsizetype faites = 0;
        try {
            const std::lock_guard tenue(etat->verrou);
            if (etat->echec)
                std::rethrow_exception(etat->echec);
            faites = etat->faites;
        } catch (const ErreurDeStockage& erreur) {
            Enregistrement::signalerEchec(
                erreur.message, erreur.codeSQLite, contexte->container().configuration().chemin);
        } catch (const std::exception& erreur) {
            Enregistrement::signalerEchec(QString::fromUtf8(erreur.what()));
        }
        lacherLActeurHorsDuFil(std::move(etat->acteur));
        if (fin)
            fin(faites);
        return true;
    };
}

} // namespace

RetraitEnFond::RetraitEnFond(QList<QUuid> ordre, QList<PersistentIdentifier> lignes)
    : ordre(std::move(ordre)), lignes_(std::move(lignes))
{
}

RetraitEnFond::~RetraitEnFond()
{
    // 10,000 copies free nearly a million values.
    (void)lacherHorsDuFil(std::move(copies_), 256);
}

std::shared_ptr<RetraitEnFond> RetraitEnFond::retirer(
    ModelContext& principal, QList<QUuid> ordre, Fin fin, Debut debut, QList<PersistentIdentifier> lignes)
{
    auto retrait = std::make_shared<RetraitEnFond>(std::move(ordre), std::move(lignes));
    retrait->refaire(principal, std::move(fin), std::move(debut));
    return retrait;
}

void RetraitEnFond::refaire(ModelContext& principal, Fin fin, Debut debut)
{
    FileDesLots::ajouter(surUnActeur(
        principal,
        [soi = shared_from_this()](ModelContext& contexte) {
            // After an undo that put every photo back, the rows it gave them.
            if (soi->lignes_.isEmpty()) {
                const std::lock_guard tenue(soi->verrouDesRemises);
                if (soi->remises_.size() == soi->ordre.size())
                    soi->lignes_ = soi->remises_;
            }
            return soi->retirerIci(contexte);
        },
        std::move(fin), std::move(debut)));
}

void RetraitEnFond::remettre(ModelContext& principal, Fin fin)
{
    FileDesLots::ajouter(surUnActeur(
        principal, [soi = shared_from_this()](ModelContext& contexte) { return soi->remettreIci(contexte); },
        std::move(fin)));
}

QList<std::shared_ptr<Photo>> RetraitEnFond::aRetirer(ModelContext& contexte)
{
    // Once read, the rows given go: those of a redo are the rows its undo put back.
    const QList<PersistentIdentifier> lignes = std::exchange(lignes_, {});
    if (lignes.size() != ordre.size())
        return contexte.fetch<Photo>(QSet<QUuid>(ordre.cbegin(), ordre.cend()));
    // A row holds the photo it was given for as long as it is stored: rows are never numbered
    // again. One whose photo went meanwhile is not read.
    return ModelContext::convertir<Photo>(contexte.models(lignes));
}

qsizetype RetraitEnFond::retirerIci(ModelContext& contexte)
{
    QList<std::shared_ptr<Photo>> photos = aRetirer(contexte);
    QHash<QUuid, qsizetype> rang;
    rang.reserve(ordre.size());
    for (qsizetype i = 0; i < ordre.size(); ++i)
        rang.insert(ordre.at(i), i);
    // In the order of the removal, each photo's place looked up once rather than at each comparison.
    {
        std::vector<std::pair<qsizetype, std::shared_ptr<Photo>>> places;
        places.reserve(size_t(photos.size()));
        for (auto& photo : photos)
            if (const auto place = rang.constFind(photo->identifier()); place != rang.cend())
                places.emplace_back(*place, std::move(photo));
        std::sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        photos.resize(qsizetype(places.size()));
        for (qsizetype i = 0; i < photos.size(); ++i)
            photos[i] = std::move(places[size_t(i)].second);
    }
    // Every value is copied: the deferred ones are read first, a few hundred rows per statement.
    QList<ModelRecord*> records;
    records.reserve(photos.size());
    for (const auto& photo : std::as_const(photos))
        records.push_back(photo.get());
    contexte.chargerLesDiffereesDe(records);
    // The copies of them all before any goes: the undo puts back whichever went. A photo that the
    // last undo could not put back (a refused save) is not in the store any more: the copy taken
    // at the removal stays, or the next undo would never bring it back.
    QList<CopieDePhoto> copies = CopieDePhoto::copier(photos);
    if (copies.size() < copies_.size()) {
        QSet<QUuid> copiees;
        copiees.reserve(copies.size());
        for (const CopieDePhoto& copie : std::as_const(copies))
            copiees.insert(copie.identifiant());
        for (CopieDePhoto& ancienne : copies_)
            if (!copiees.contains(ancienne.identifiant()))
                copies.push_back(std::move(ancienne));
        std::stable_sort(copies.begin(), copies.end(), [&rang](const CopieDePhoto& a, const CopieDePhoto& b) {
            return rang.value(a.identifiant()) < rang.value(b.identifiant());
        });
    }
    copies_ = std::move(copies);
    qsizetype retirees = 0;
    while (retirees < photos.size()) {
        const QList<std::shared_ptr<Photo>> partie = photos.mid(retirees, parSauvegarde);
        QList<QUuid> identifiants;
        identifiants.reserve(partie.size());
        for (const auto& photo : partie) {
            identifiants.push_back(photo->identifier());
            CacheDeVignettes::partage().retirer(CacheDeVignettes::cle(photo->identifier()));
            contexte.remove(photo);
        }
        // Throws on failure: the actor's context goes with the changes of this part, which stays.
        contexte.save();
        supprimerLesVignettes(identifiants);
        retirees += partie.size();
    }
    return retirees;
}

qsizetype RetraitEnFond::remettreIci(ModelContext& contexte)
{
    {
        const std::lock_guard tenue(verrouDesRemises);
        remises_.clear();
    }
    qsizetype remises = 0;
    for (qsizetype debut = 0; debut < copies_.size(); debut += parSauvegarde) {
        const auto partie = CopieDePhoto::inserer(copies_.mid(debut, parSauvegarde), contexte);
        if (!partie)
            throw ErreurDeStockage(ErreurDeStockage::Genre::lecture, partie.echec().code, partie.echec().message);
        contexte.save();
        // Their rows once saved: the redo finds them among the main context's records.
        QList<PersistentIdentifier> lignes;
        lignes.reserve(partie->size());
        for (const auto& photo : *partie)
            lignes.push_back(photo->persistentModelID());
        const std::lock_guard tenue(verrouDesRemises);
        remises_.append(lignes);
        remises += partie->size();
    }
    return remises;
}

QList<std::shared_ptr<Photo>> RetraitEnFond::remises(ModelContext& principal) const
{
    QList<PersistentIdentifier> lignes;
    {
        const std::lock_guard tenue(verrouDesRemises);
        lignes = remises_;
    }
    // Only the records the main context holds: a photo whose save it has not taken in yet leaves
    // the list as the redo's save of it comes.
    lignes.removeIf([&principal](const PersistentIdentifier& ligne) { return !principal.estEnregistre(ligne); });
    QList<std::shared_ptr<Photo>> photos;
    photos.reserve(lignes.size());
    for (auto& record : principal.models(lignes))
        if (!record->estSupprime())
            photos.push_back(std::static_pointer_cast<Photo>(std::move(record)));
    return photos;
}
