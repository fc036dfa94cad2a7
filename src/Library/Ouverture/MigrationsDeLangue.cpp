// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Ouverture/MigrationsDeLangue.h"

#include "Library/Annulations/Annulations.h"
#include "Library/Ouverture/RangementDesLangues.h"
#include "Library/Ouverture/ReconnaissancesPrealables.h"
#include "Library/Photos/Enregistrement.h"
#include "Models/Langues/LangueDuTexte.h"
#include "Models/Records/Photo.h"
#include "Models/Texte/ComparaisonDeTextes.h"
#include "Models/Texte/MotsCles.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/FilPrincipal.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>

using namespace Qt::StringLiterals;
using L = MetadataLanguage;
using RangementDesLangues::Fiches17;

namespace {

// Runs three one-time clean-ups of the language fields of photos, each guarded by a flag in the
// user defaults that is set only after a successful save. MigrationsDeLangue::planifier prepares
// the recognitions on a pool thread, then calls the passes on the main thread in the order 1.6.7,
// 1.8.3, 1.7. The first two finish within their call. The last takes snapshots of its candidates,
// has them sorted on a pool thread, and applies the results chunk by chunk through Rangement17,
// which carries its state from one turn of the main loop to the next.
bool estFait(const QString& drapeau)
{
    return UserDefaults::standard().boolean(drapeau).value_or(false);
}

void marquerFait(const QString& drapeau)
{
    UserDefaults::standard().set(drapeau, true);
}

// An absent value means the fetch failed, and the pass must leave its flag unset. An empty list is
// a success, and the pass may then mark itself done.
std::optional<QList<std::shared_ptr<Photo>>> toutesLesPhotos(ModelContext& contexte)
{
    try {
        return contexte.fetch<Photo>();
    } catch (const ErreurDeStockage&) {
        return std::nullopt;
    }
}

// The photos a pass looks at: those found on the worker when it found them (each looked at again
// by the pass), else every photo.
std::optional<QList<std::shared_ptr<Photo>>> photosAExaminer(
    ModelContext& contexte, const std::optional<QSet<QUuid>>* trouvees)
{
    // There are two ways to have no preselection: a null pointer when nothing was prepared, and an
    // empty optional when the worker did not find the photos. A set that is present but empty is a
    // real answer and does not bring back the full fetch.
    if (trouvees == nullptr || !trouvees->has_value())
        return toutesLesPhotos(contexte);
    try {
        return contexte.fetch<Photo>(**trouvees);
    } catch (const ErreurDeStockage&) {
        return std::nullopt;
    }
}

// True while a 1.7 pass runs; main thread only, in memory only.
bool rangementEnCours = false;

// One 1.7 pass between its turns of the main loop.
struct Rangement17 {
    // Held weakly so that a pass waiting for its worker or its next turn does not keep the store
    // open.
    std::weak_ptr<ModelContainer> conteneur;
    int taille = 1;
    std::function<void(std::optional<int>)> fini;
    // The lists candidates, avant and apres share their indices: entry i is the photo, its texts
    // at the start and its sorted texts. Adding to or filtering one of them alone would give a
    // photo the texts of another.
    QList<std::shared_ptr<Photo>> candidates;
    QList<Fiches17> avant;
    QList<Fiches17> apres;
    // Index of the first candidate not yet handled; everything before it has been applied or
    // skipped.
    qsizetype suivante = 0;
    int changees = 0;

    void terminer(std::optional<int> resultat)
    {
        // Cleared before the callback, so that fini may itself start a new pass.
        rangementEnCours = false;
        if (fini)
            fini(resultat);
    }

    // Applies and saves one chunk, then queues the next one or the final save.
    static void continuer(const std::shared_ptr<Rangement17>& etat)
    {
        // The strong reference lasts for the whole chunk and keeps the context below valid.
        const std::shared_ptr<ModelContainer> ouvert = etat->conteneur.lock();
        if (!ouvert) {
            etat->terminer(std::nullopt);
            return;
        }
        ModelContext& contexte = ouvert->mainContext();
        // With 1200 candidates and a size of 500, the chunks are 0 to 499, 500 to 999 and 1000 to
        // 1199.
        const qsizetype fin = std::min(etat->suivante + etat->taille, etat->candidates.size());
        QList<std::shared_ptr<Photo>> gardees;
        QList<qsizetype> indices;
        for (qsizetype i = etat->suivante; i < fin; ++i) {
            const std::shared_ptr<Photo>& photo = etat->candidates.at(i);
            if (etat->apres.at(i) == etat->avant.at(i))
                continue;
            // A photo may have been deleted or detached since the snapshot, so this is checked
            // before its fields are read.
            if (photo->modelContext() == nullptr || photo->estSupprime())
                continue;
            // Edited while the sorting ran: the user's edit wins.
            if (Fiches17(*photo) != etat->avant.at(i))
                continue;
            gardees.push_back(photo);
            // Skipped photos make positions in gardees differ from those in the shared lists. If
            // only candidates 503 and 507 are kept, positions 0 and 1 lead back to 503 and 507.
            indices.push_back(i);
        }
        // Advances even when no photo of the chunk was kept; otherwise the same chunk would be
        // queued again without end.
        etat->suivante = fin;

        if (!gardees.isEmpty()) {
            Annulations::suivre(gardees, [&] {
                for (qsizetype k = 0; k < gardees.size(); ++k) {
                    const qsizetype i = indices.at(k);
                    RangementDesLangues::appliquer(*gardees.at(k), etat->avant.at(i), etat->apres.at(i));
                }
            });
            // A failed save ends the pass with the flag unset, so the next start takes it up
            // again. Photos enter the count only once saved.
            if (!Enregistrement::save(contexte)) {
                etat->terminer(std::nullopt);
                return;
            }
            etat->changees += int(gardees.size());
        }

        if (etat->suivante < etat->candidates.size()) {
            // The queued call holds the shared state, which is what keeps it alive between turns.
            FilPrincipal::plusTard([etat] { continuer(etat); });
            return;
        }
        // Reached after the last chunk even if that chunk changed nothing, so the flag below
        // always follows a successful save.
        if (!Enregistrement::save(contexte)) {
            etat->terminer(std::nullopt);
            return;
        }
        marquerFait(MigrationsDeLangue::drapeau17);
        etat->terminer(etat->changees);
    }
};

} // namespace

void rangerLesLanguesDesImports167(ModelContext& contexte, const ReconnaissancesPrealables* prealables)
{
    if (estFait(MigrationsDeLangue::drapeau167))
        return;
    const auto photos = photosAExaminer(contexte, prealables ? &prealables->candidates167() : nullptr);
    if (!photos)
        return;

    // Used only without prepared recognitions. It also remembers texts for which no language was
    // found, so that repeated captions or keyword lists are recognised once.
    QHash<QString, std::optional<L>> langues;
    const auto langueDe = [&](const QString& texte) {
        if (prealables)
            return prealables->langue(texte);
        const auto trouvee = langues.constFind(texte);
        if (trouvee != langues.cend())
            return *trouvee;
        return *langues.insert(texte, LangueDuTexte::langue(texte));
    };

    for (const std::shared_ptr<Photo>& photo : *photos) {
        const QStringList lus = photo->importedTags();
        // The imported keywords are judged together as one text, not word by word.
        if (!lus.isEmpty() && langueDe(lus.join(u", "_s)) == L::francais) {
            const QStringList anglais = photo->tagsEN();
            QStringList reste;
            for (const QString& motCle : anglais) {
                if (!contientSansCasse(lus, motCle))
                    reste.push_back(motCle);
            }
            // For imported "mer, plage" and English "plage, sunset", reste is "sunset" and
            // deplaces is "plage", which joins the French list. When no imported keyword is among
            // the English ones the sizes are equal and the record is not touched.
            if (reste.size() < anglais.size()) {
                QStringList deplaces;
                for (const QString& motCle : lus) {
                    if (contientSansCasse(anglais, motCle))
                        deplaces.push_back(motCle);
                }
                photo->setTagsFR(ajouterSansDoublon(deplaces, photo->tagsFR()));
                photo->setTagsEN(reste);
            }
        }
        // Moves only into an empty French field, so an existing French caption is never
        // overwritten. The copy must come before the clearing; the title below follows the same
        // rule.
        if (photo->captionFR().isEmpty() && langueDe(photo->captionEN()) == L::francais) {
            photo->setCaptionFR(photo->captionEN());
            photo->setCaptionEN({});
        }
        if (photo->titreFR().isEmpty() && langueDe(photo->titre()) == L::francais) {
            photo->setTitreFR(photo->titre());
            photo->setTitre({});
        }
    }
    if (Enregistrement::save(contexte))
        marquerFait(MigrationsDeLangue::drapeau167);
}

void rangerLesDoublonsDeLangue183(ModelContext& contexte, const ReconnaissancesPrealables* prealables)
{
    if (estFait(MigrationsDeLangue::drapeau183))
        return;
    const auto photos = photosAExaminer(contexte, prealables ? &prealables->doublonsDeLangue() : nullptr);
    if (!photos)
        return;

    QList<std::shared_ptr<Photo>> doubles;
    for (const std::shared_ptr<Photo>& photo : *photos) {
        // Tested again on the current fields, because the photo may have changed since the worker
        // read it, not least through the 1.6.7 pass.
        if (ReconnaissancesPrealables::doubleDeLangue(photo->captionEN(), photo->captionFR(), photo->titre(),
                photo->titreFR(), photo->tagsEN(), photo->tagsFR()))
            doubles.push_back(photo);
    }
    // With no doubles the undo engine is left out, but the save and the flag still follow, so the
    // search is not repeated at each start.
    if (!doubles.isEmpty()) {
        Annulations::suivre(doubles, [&] {
            for (const std::shared_ptr<Photo>& photo : std::as_const(doubles))
                RangementDesLangues::retirerLesDoublonsDeLangue(*photo);
        });
    }
    if (Enregistrement::save(contexte))
        marquerFait(MigrationsDeLangue::drapeau183);
}

void rangerLesLanguesDesImports17(ModelContext& contexte, int taille, std::function<void(std::optional<int>)> fini,
    const ReconnaissancesPrealables* prealables)
{
    // The flag covers earlier successes, the variable a pass still under way in this session. A
    // refused call reports none at once and leaves the running pass alone.
    if (estFait(MigrationsDeLangue::drapeau17) || rangementEnCours) {
        if (fini)
            fini(std::nullopt);
        return;
    }
    // From here on each way out must go through terminer, or later calls would be refused until
    // the program ends.
    rangementEnCours = true;
    auto etat = std::make_shared<Rangement17>();
    etat->conteneur = contexte.container().weak_from_this();
    // A size of zero would make each chunk empty, and continuer would queue itself forever.
    etat->taille = std::max(taille, 1);
    etat->fini = std::move(fini);

    const auto photos = photosAExaminer(contexte, prealables ? &prealables->candidates17() : nullptr);
    if (!photos) {
        etat->terminer(std::nullopt);
        return;
    }
    const auto etranger = [&](const QString& texte) {
        return prealables ? prealables->sembleEtranger(texte) : LangueDuTexte::sembleEtranger(texte);
    };
    for (const std::shared_ptr<Photo>& photo : *photos) {
        if (ReconnaissancesPrealables::candidate17(
                photo->captionEN(), photo->titre(), photo->tagsEN(), photo->importedTags(), etranger)) {
            // Photo and snapshot are added together, which sets up the shared indices. The
            // snapshot also serves later to detect edits made during the sorting.
            etat->candidates.push_back(photo);
            etat->avant.push_back(Fiches17(*photo));
        }
    }
    if (etat->candidates.isEmpty()) {
        if (!Enregistrement::save(contexte)) {
            etat->terminer(std::nullopt);
            return;
        }
        marquerFait(MigrationsDeLangue::drapeau17);
        // Zero means the pass finished with nothing to change, unlike none, which means it did not
        // run or did not finish.
        etat->terminer(0);
        return;
    }

    // The recognition works on plain records, off the main thread, one cache for the whole pass.
    QThreadPool::globalInstance()->start([etat, avant = etat->avant] {
        // Pool threads are reused for other work, so the priority is noted here and put back after
        // the sorting.
        QThread* fil = QThread::currentThread();
        const QThread::Priority priorite = fil->priority();
        fil->setPriority(QThread::LowPriority);
        RangementDesLangues::CacheDeReconnaissance cache;
        QList<Fiches17> apres;
        apres.reserve(avant.size());
        for (const Fiches17& fiches : avant)
            apres.push_back(RangementDesLangues::ranger(fiches, QString(), QString(), cache));
        // A thread started without a priority of its own reports InheritPriority, a value
        // setPriority does not accept, so NormalPriority takes its place.
        fil->setPriority(priorite == QThread::InheritPriority ? QThread::NormalPriority : priorite);
        // The results enter the shared state on the main thread, where continuer reads them; the
        // worker itself uses only its own copy of the snapshots.
        FilPrincipal::executer([etat, apres = std::move(apres)] {
            etat->apres = apres;
            Rangement17::continuer(etat);
        });
    });
}

void MigrationsDeLangue::planifier(
    const std::shared_ptr<ModelContainer>& conteneur, std::function<void(std::optional<int>)> fini)
{
    // Only a weak reference waits in the queue, so the store can be closed before this turn comes.
    FilPrincipal::plusTard([faible = std::weak_ptr<ModelContainer>(conteneur), fini = std::move(fini)]() mutable {
        const std::shared_ptr<ModelContainer> ouvert = faible.lock();
        if (!ouvert) {
            if (fini)
                fini(std::nullopt);
            return;
        }
        // The flags are read when the turn comes, and only unfinished passes have their
        // recognitions prepared.
        const ReconnaissancesPrealables::Passes passes{
            !estFait(drapeau167), !estFait(drapeau17) && !rangementEnCours, !estFait(drapeau183)};
        // To be called once only, since it moves fini on to the 1.7 pass.
        auto passer = [faible, fini = std::move(fini)](const ReconnaissancesPrealables* prealables) mutable {
            const std::shared_ptr<ModelContainer> encoreOuvert = faible.lock();
            if (!encoreOuvert) {
                if (fini)
                    fini(std::nullopt);
                return;
            }
            ModelContext& contexte = encoreOuvert->mainContext();
            // The order matters: each pass reads the fields as the one before left them. The 1.7
            // pass comes last because it returns before its work is over.
            rangerLesLanguesDesImports167(contexte, prealables);
            rangerLesDoublonsDeLangue183(contexte, prealables);
            rangerLesLanguesDesImports17(contexte, 500, std::move(fini), prealables);
        };
        // Nothing to recognise: the passes are all done, and read nothing.
        if (!passes.passe167 && !passes.passe17 && !passes.passe183) {
            passer(nullptr);
            return;
        }
        // The recognitions, the costly part, run on a worker at low priority over the store's own
        // rows; the main loop keeps turning (and painting) meanwhile.
        QThreadPool::globalInstance()->start([ouvert, passes, passer = std::move(passer)]() mutable {
            QThread* fil = QThread::currentThread();
            const QThread::Priority priorite = fil->priority();
            fil->setPriority(QThread::LowPriority);
            auto prealables = std::make_shared<const ReconnaissancesPrealables>(
                ReconnaissancesPrealables::preparer(*ouvert, passes));
            fil->setPriority(priorite == QThread::InheritPriority ? QThread::NormalPriority : priorite);
            // The shared pointer keeps the recognitions alive during the call. The passes use the
            // raw pointer only before they return; neither Rangement17 nor the sorting job holds
            // on to it.
            FilPrincipal::executer([prealables, passer = std::move(passer)]() mutable { passer(prealables.get()); });
        });
    });
}
