// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Operations/OperationsSurLesPhotos.h"

#include "Files/Renommage/AccesAuDisque.h"
#include "Library/Annulations/Annulations.h"
#include "Library/Annulations/CopieDePhoto.h"
#include "Library/Annulations/MetadonneesDePhoto.h"
#include "Library/Annulations/Restauration.h"
#include "Library/Photos/Bibliotheque.h"
#include "Library/Photos/Enregistrement.h"
#include "Library/Photos/PhotosAvecIdentifiants.h"
#include "Library/Photos/RetraitDeLaBibliotheque.h"
#include "Library/Photos/RetraitEnFond.h"
#include "Library/Photos/ValeursParDefaut.h"
#include "Models/Formats/Formats.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Vocabulaires/ListeDesEtiquettes.h"
#include "Models/Vocabulaires/TriGrille.h"
#include "Views/Browsing/MemoListes.h"
#include "Views/Kit/Champs/ChampDeSaisie.h"
#include "Views/MainWindow/DialoguesContribues.h"
#include "Views/MainWindow/Operations/BanniereDEtape.h"
#include "Views/MainWindow/Operations/DeplacementsVersLaCorbeille.h"
#include "Views/MainWindow/Operations/DialogueEffacement.h"
#include "Views/MainWindow/Operations/DialogueSuppression.h"
#include "Views/MainWindow/RootView.h"
#include "platform/Store/AreneDeValeurs.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/PassageEntreFils.h"
#include "platform/Threads/SurUnFil.h"

#include <QCoro/QCoroFuture>
#include <QHash>
#include <QMimeData>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

// Carries out the window's operations on sets of photos: removal, Trash, metadata erase, tagging
// and manual reordering, and decodes dragged photos. Apart from reordering and decoding, each
// operation changes the records and registers an undo step. The steps of the foreground operations
// keep copied values and identifiers rather than the live photos, while a large removal shares one
// background job between its undo and its redo. A banner tied to a step must be announced right
// after that step is registered, because it attaches to the command on top of the stack. Erase and
// Trash are reached through the confirmations handed out by contribuer.
QSet<QUuid> identifiantsDe(const QList<std::shared_ptr<Photo>>& photos)
{
    QSet<QUuid> ids;
    ids.reserve(photos.size());
    for (const auto& photo : photos)
        ids.insert(photo->identifier());
    return ids;
}

// The photos of the context with these identifiers, in the order of `ordre`; none when the read
// fails (the failure is recorded as a save's would be).
QList<std::shared_ptr<Photo>> chercher(const QList<QUuid>& ordre, ModelContext& contexte)
{
    // The set loses the order asked for, hence the sort below. An identifier without a photo
    // yields nothing, so the result can be shorter than `ordre`.
    auto trouvees = photosAvecIdentifiants(QSet<QUuid>(ordre.cbegin(), ordre.cend()), contexte);
    if (!trouvees) {
        Enregistrement::signalerEchec(trouvees.echec().message);
        return {};
    }
    QHash<QUuid, qsizetype> rang;
    // A repeated identifier keeps its last position: A, B, A ranks B at 1 and A at 2, so B comes
    // first.
    for (qsizetype i = 0; i < ordre.size(); ++i)
        rang.insert(ordre.at(i), i);
    QList<std::shared_ptr<Photo>> photos = *trouvees;
    std::sort(photos.begin(), photos.end(),
        [&rang](const auto& a, const auto& b) { return rang.value(a->identifier()) < rang.value(b->identifier()); });
    return photos;
}

QList<QUuid> identifiantsDesCopies(const QList<CopieDePhoto>& copies)
{
    QList<QUuid> ids;
    ids.reserve(copies.size());
    for (const CopieDePhoto& copie : copies)
        ids.push_back(copie.identifiant());
    return ids;
}

// Undo of a move to the Trash: each copy whose photo is not in the library comes back, marked
// as missing its file when nothing sits at its path any more.
void remettreAvecLeurFichier(const QList<CopieDePhoto>& copies, ModelContext& contexte)
{
    QSet<QUuid> ids;
    for (const CopieDePhoto& copie : copies)
        ids.insert(copie.identifiant());
    auto trouvees = photosAvecIdentifiants(ids, contexte);
    if (!trouvees) {
        Enregistrement::signalerEchec(trouvees.echec().message);
        return;
    }
    // Photos already in the library are skipped. Each photo put back joins the set as well, so
    // that an identifier occurring twice among the copies is inserted once.
    QSet<QUuid> deja = identifiantsDe(*trouvees);
    const RetenueDArene arene(AreneDeValeurs::nouvelle());
    for (const CopieDePhoto& copie : copies) {
        if (deja.contains(copie.identifiant()))
            continue;
        // All the photos recreated in this pass share one arena.
        auto photo = copie.recreer(arene);
        // The copied flag dates from before the move, so it is compared with the disk as it is now
        // and written only when the two differ.
        const bool manque = !photo->fileExists();
        if (manque != photo->fileIsMissing())
            photo->setFileIsMissing(manque);
        contexte.insert(photo);
        deja.insert(copie.identifiant());
    }
    // One save covers the whole pass.
    Enregistrement::save(contexte);
}

// The redo of an erase: the defaults of the settings go back into the fields just emptied, as
// part of the step itself. Through appliquerLesValeursParDefaut they would count as a background
// write made after the step, which the next undo would keep instead of restoring the snapshot.
void remettreLesDefauts(const QList<std::shared_ptr<Photo>>& photos, const AppSettings& reglages)
{
    // The settings are read when the redo runs, so a default changed since the erase goes in with
    // its new value. A default made only of spaces is trimmed to nothing and leaves its field as
    // the erase left it.
    const std::array paires{
        std::pair{&Photo::setPseudonym, reglages.defaultPseudonym().trimmed()},
        std::pair{&Photo::setCredit, reglages.defaultCredit().trimmed()},
        std::pair{&Photo::setSource, reglages.defaultSource().trimmed()},
        std::pair{&Photo::setCopyright, reglages.defaultCopyright().trimmed()},
    };
    for (const auto& photo : photos)
        for (const auto& [ecrire, defaut] : paires)
            if (!defaut.isEmpty())
                ((*photo).*ecrire)(defaut);
}

// A photo handed to the tag list without owning it (the list only reads it during the call).
std::shared_ptr<Photo> sansPossession(Photo& photo)
{
    // This is the aliasing constructor with an empty owner: the pointer is usable, but it counts
    // no reference and never deletes the photo.
    return {std::shared_ptr<Photo>(), &photo};
}

// The fields not set here keep their defaults. The banner's `id` matters later, as BanniereDEtape
// uses it to tell whether this banner is still the one shown.
RootView::Banner banniere(QString titre, QString message, bool erreur = false)
{
    RootView::Banner banner;
    banner.title = std::move(titre);
    banner.message = std::move(message);
    banner.isError = erreur;
    return banner;
}

} // namespace

// The banner follower is built from the member `env`, not from the parameter, which has been moved
// from: `env` must stay declared before `annonce`.
OperationsSurLesPhotos::OperationsSurLesPhotos(Environnement environnement, QObject* parent)
    : QObject(parent), env(std::move(environnement)), annonce(new BanniereDEtape(env.etat, env.annulations, this))
{
    // Without a given disk access the real one is used, so the Trash operation can dereference the
    // pointer without a test.
    if (env.disque == nullptr)
        env.disque = &AccesAuDisque::reel();
}

OperationsSurLesPhotos::~OperationsSurLesPhotos() = default;

// The test for the whole library comes first but needs at least two photos: 5 of 5 asks to empty
// the library, 3 of 5 to remove these 3, and 1 of 1 takes the singular title.
QString OperationsSurLesPhotos::titreDuRetrait(qsizetype photos, qsizetype total)
{
    if (photos >= 2 && photos == total)
        return traduire(u"Vider la bibliothèque ?"_s);
    if (photos < 2)
        return traduire(u"Retirer la photo de la bibliothèque"_s);
    return formaterTraduit(u"Retirer ces %d photos de la bibliothèque"_s, {photos});
}

// Removes photos from the library without touching their files. Up to and including the threshold
// everything happens during this call; above it, a background job does the work and only the
// selection, the step and the banner are handled at once.
void OperationsSurLesPhotos::retirerLesPhotos(const QList<std::shared_ptr<Photo>>& photos)
{
    if (photos.isEmpty())
        return;
    terminerLaSaisie();
    if (photos.size() > RetraitEnFond::seuil) {
        // Each identifier read once: ten thousand reads of a record's value are a millisecond.
        QList<QUuid> ordre;
        // Filled in the same loop as `ordre`, so that the same index means the same photo in both
        // lists.
        QList<PersistentIdentifier> lignes;
        ordre.reserve(photos.size());
        lignes.reserve(photos.size());
        for (const auto& photo : photos) {
            ordre.push_back(photo->identifier());
            lignes.push_back(photo->persistentModelID());
        }
        const QSet<QUuid> ids(ordre.cbegin(), ordre.cend());
        // The photos kept selected, without a copy of the whole selection to take the others out.
        QSet<QUuid> restante;
        // With A, B and C selected and B, C and D leaving, only A is kept.
        for (const QUuid& id : env.etat.selection())
            if (!ids.contains(id))
                restante.insert(id);
        env.etat.setSelection(restante);
        retirerEnFond(photos, std::move(ordre), std::move(lignes));
        return;
    }
    // The selection lets go of the photos before they leave, so that it never names a photo that
    // is gone.
    env.etat.setSelection(env.etat.selection() - identifiantsDe(photos));
    // The copies must be taken before the removal: they are what the undo puts back.
    const QList<CopieDePhoto> copies = CopieDePhoto::copier(photos);
    const int n = retirerDeLaBibliotheque(photos, env.contexte);

    ModelContext* contexte = &env.contexte;
    const QList<QUuid> ordre = identifiantsDesCopies(copies);
    // The redo finds the photos again by identifier instead of holding those removed here. The
    // context is captured as a plain pointer, so it must outlive the undo stack's steps.
    Annulations::inscrire(
        Annulations::NomDEtape::selonLeNombre(copies.size(), u"Retrait d'une photo"_s, u"Retrait de %d photos"_s),
        env.annulations,
        [copies, contexte] { CopieDePhoto::remettre(copies, *contexte); },
        [ordre, contexte] { retirerDeLaBibliotheque(chercher(ordre, *contexte), *contexte); });

    // Comes after the removal, since it looks for the photos that remain.
    filtreApresRetrait();
    annoncerLeRetrait(n);
}

// The `true` says that a step was registered, so both callers register theirs just before. A
// command pushed in between would be taken for the removal, and undoing it would withdraw the
// banner.
void OperationsSurLesPhotos::annoncerLeRetrait(qsizetype n)
{
    annonce->annoncer(
        banniere(n < 2 ? traduire(u"Photo retirée"_s) : formaterTraduit(u"%d photos retirées"_s, {nombreFormate(n)}),
            traduire(u"Les fichiers d'origine sont intacts sur le disque."_s)),
        true);
}

// Builds the callbacks that a large removal runs at its start and at its end, for the first pass
// as for a redo. Both hold guarded pointers, so the work can outlast this object or the library;
// whatever is gone by then is skipped.
std::pair<std::function<void()>, std::function<void(qsizetype)>> OperationsSurLesPhotos::autourDuGrandRetrait(
    std::function<QList<std::shared_ptr<Photo>>()> partantes)
{
    const QPointer<OperationsSurLesPhotos> soi(this);
    const QPointer<Bibliotheque> biblio(&env.etat.bibliotheque());
    // As the work starts, on a turn after this one: the photos leave the library's list ahead of
    // the saves, and the batch filter that showed them is left as the last of them goes, by the
    // counts that took them out, before the window evaluates the list again: the window goes from
    // the batch straight to the library without it, never through an empty batch, and builds
    // its list once.
    auto debut = [soi, biblio, partantes = std::move(partantes)] {
        // `partantes` is called only now, so a redo gets the photos as they stand when its work
        // starts.
        if (biblio && partantes)
            biblio->retirerDAvance(partantes(), [soi] {
                if (soi)
                    soi->filtreApresUnGrandRetrait();
            });
    };
    // Once the saves are in, on a turn after the deliveries of the last one, posted before the work
    // ended: the photos a failed save left in the store come back, and a batch filter that shows
    // no photo any more is left.
    auto fin = [soi, biblio](qsizetype) {
        if (biblio)
            posterALaBoucle(*biblio, [soi, biblio] {
                // Tested again because this runs on a later turn, by which time either object may
                // have gone. The photos come back before the filter is checked, so that a batch
                // regaining some of them stays shown.
                if (biblio)
                    biblio->rendreLesPartantes();
                if (soi)
                    soi->filtreApresUnGrandRetrait();
            });
    };
    return {std::move(debut), std::move(fin)};
}

void OperationsSurLesPhotos::retirerEnFond(
    const QList<std::shared_ptr<Photo>>& photos, QList<QUuid> ordre, QList<PersistentIdentifier> lignes)
{
    // The first call hands the list over and leaves the callback empty, so that the callback does
    // not keep the removed photos alive after its one use.
    auto [debut, fin] = autourDuGrandRetrait([partantes = photos]() mutable { return std::exchange(partantes, {}); });
    auto retrait = RetraitEnFond::retirer(
        env.contexte, std::move(ordre), std::move(fin), std::move(debut), std::move(lignes));
    ModelContext* contexte = &env.contexte;
    const QPointer<OperationsSurLesPhotos> soi(this);
    // The step is registered while the work is still to come, so its name and the banner count the
    // photos asked for, not those saved. Both closures share `retrait`, which carries the state
    // from one to the other.
    Annulations::inscrire(
        formaterSelonLeNombre(photos.size(), u"Retrait d'une photo"_s, u"Retrait de %d photos"_s), env.annulations,
        [retrait, contexte] { retrait->remettre(*contexte); },
        [retrait, contexte, soi] {
            // The redo goes as the removal went: the photos the undo put back leave the list ahead.
            if (!soi) {
                // With the window's operations gone there is no list or filter to prepare, so the
                // job is redone without callbacks.
                retrait->refaire(*contexte);
                return;
            }
            // The callback is handed to the very job it refers to: a strong pointer could make the
            // job keep itself alive.
            std::weak_ptr<RetraitEnFond> faible = retrait;
            auto [debut, fin] = soi->autourDuGrandRetrait([faible, contexte] {
                const auto retraitVivant = faible.lock();
                return retraitVivant ? retraitVivant->remises(*contexte) : QList<std::shared_ptr<Photo>>();
            });
            retrait->refaire(*contexte, std::move(fin), std::move(debut));
        });
    annoncerLeRetrait(photos.size());
}

// Moves the files first, then removes only the photos whose files all went. A photo that failed
// stays in the library, though it has left the selection like the others.
void OperationsSurLesPhotos::mettreALaCorbeille(const QList<std::shared_ptr<Photo>>& photos)
{
    if (photos.isEmpty())
        return;
    terminerLaSaisie();
    env.etat.setSelection(env.etat.selection() - identifiantsDe(photos));

    const MiseDesFichiers::BilanDeLaCorbeille bilan
        = MiseDesFichiers::mettreALaCorbeille(photos, env.mettre, *env.disque);
    // Copied before the removal, and only for the photos that leave, so the undo does not bring
    // back one that never went.
    const QList<CopieDePhoto> copies = CopieDePhoto::copier(bilan.aRetirer);
    const int n = retirerDeLaBibliotheque(bilan.aRetirer, env.contexte);

    if (n > 0) {
        // Shared by both closures: the redo writes its own moves here, and the next undo reads
        // them.
        auto deplacements = std::make_shared<DeplacementsVersLaCorbeille>();
        deplacements->liste = bilan.deplacements;
        ModelContext* contexte = &env.contexte;
        const QList<QUuid> ordre = identifiantsDesCopies(copies);
        Annulations::inscrire(
            Annulations::NomDEtape::selonLeNombre(n, u"Suppression d'une photo"_s, u"Suppression de %d photos"_s),
            env.annulations,
            [deplacements, copies, contexte] {
                // The files return before the records, because remettreAvecLeurFichier looks at
                // the disk: in the other order, photos would be marked as missing files that were
                // about to come back.
                Corbeille::remettre(deplacements->liste);
                remettreAvecLeurFichier(copies, *contexte);
            },
            [deplacements, ordre, contexte, mettre = env.mettre, disque = env.disque] {
                // The redo is a full new pass over the photos found again, so a photo whose files
                // fail this time stays in the library.
                const auto refaite = MiseDesFichiers::mettreALaCorbeille(chercher(ordre, *contexte), mettre, *disque);
                deplacements->liste = refaite.deplacements;
                retirerDeLaBibliotheque(refaite.aRetirer, *contexte);
            });
    }

    filtreApresRetrait();
    // With 3 photos of which one fails, n is 2: the step is named for 2 photos, and the error
    // banner lists one line. That banner too goes when the step is undone; with n at 0 there is no
    // step, and it is shown plain.
    if (!bilan.echecs.isEmpty()) {
        annonce->annoncer(
            banniere(traduire(u"Suppression incomplète"_s), MiseDesFichiers::messageDesEchecs(bilan.echecs), true),
            n > 0);
        return;
    }
    annonce->annoncer(banniere(n < 2 ? traduire(u"Photo supprimée"_s)
                                     : formaterTraduit(u"%d photos supprimées"_s, {nombreFormate(n)}),
                          traduire(u"Les fichiers sont dans la Corbeille ; Ctrl+Z les remet."_s)),
        n > 0);
}

// Empties the photos' metadata, then fills in the defaults of the settings, with a snapshot of
// each photo for the undo.
void OperationsSurLesPhotos::effacerLesMetadonnees(const QList<std::shared_ptr<Photo>>& photos)
{
    if (photos.isEmpty())
        return;
    terminerLaSaisie();
    QList<MetadonneesDePhoto> instantanes;
    instantanes.reserve(photos.size());
    // All the snapshots are taken before the first erase.
    for (const auto& photo : photos)
        instantanes.push_back(MetadonneesDePhoto(*photo));
    for (const auto& photo : photos)
        MetadonneesDePhoto::effacer(*photo);
    appliquerLesValeursParDefaut(photos, &env.settings);
    Enregistrement::save(env.contexte);

    ModelContext* contexte = &env.contexte;
    const AppSettings* reglages = &env.settings;
    QList<QUuid> ordre;
    for (const auto& photo : photos)
        ordre.push_back(photo->identifier());
    Annulations::inscrire(
        u"Effacement des métadonnées"_s, env.annulations,
        [instantanes, contexte] {
            // The map points into the snapshots the closure owns, so they outlive it. Since
            // chercher returns only photos whose identifiers were asked for, each lookup finds its
            // snapshot; a photo gone since is passed over.
            QHash<QUuid, const MetadonneesDePhoto*> parPhoto;
            QList<QUuid> ids;
            for (const MetadonneesDePhoto& instantane : instantanes) {
                parPhoto.insert(instantane.identifiant, &instantane);
                ids.push_back(instantane.identifiant);
            }
            for (const auto& photo : chercher(ids, *contexte))
                parPhoto.value(photo->identifier())->restaurer(*photo);
            Enregistrement::save(*contexte);
        },
        [ordre, contexte, reglages] {
            // The redo repeats the erase on the photos as they are now, whatever their fields
            // hold.
            const auto trouvees = chercher(ordre, *contexte);
            for (const auto& photo : trouvees)
                MetadonneesDePhoto::effacer(*photo);
            remettreLesDefauts(trouvees, *reglages);
            Enregistrement::save(*contexte);
        });

    const auto n = photos.size();
    annonce->annoncer(banniere(n < 2 ? traduire(u"Métadonnées effacées"_s)
                                     : formaterTraduit(u"Métadonnées de %d photos effacées"_s, {nombreFormate(n)}),
                          traduire(selonLeNombre(
                              n, u"Elle est de nouveau « À traiter »."_s, u"Elles sont de nouveau « À traiter »."_s))),
        true);
}

// Adds the tag `nom` to the photos or takes it from them. Identifiers that are not in the
// library's list are ignored, and when none remains there is neither a save nor a step.
void OperationsSurLesPhotos::etiqueter(const QList<QUuid>& photos, const QString& nom, bool ajouter)
{
    const QSet<QUuid> ids(photos.cbegin(), photos.cend());
    QList<std::shared_ptr<Photo>> choisies;
    for (const auto liste = env.etat.bibliotheque().photos(); const auto& photo : liste)
        if (ids.contains(photo->identifier()))
            choisies.push_back(photo);
    if (choisies.isEmpty())
        return;

    // Whole tag lists are kept, not just the tag. If A already had "mer" and B had none, undoing
    // the addition empties B and leaves A its "mer", which removing the tag everywhere would not.
    QHash<QUuid, QStringList> avant;
    QHash<QUuid, QStringList> apres;
    for (const auto& photo : choisies) {
        QStringList etiquettes = photo->etiquettes();
        avant.insert(photo->identifier(), etiquettes);
        if (ajouter) {
            if (!etiquettes.contains(nom)) {
                etiquettes.append(nom);
                photo->setEtiquettes(etiquettes);
            }
        } else {
            etiquettes.removeAll(nom);
            photo->setEtiquettes(etiquettes);
        }
        // Read back from the photo, so that a redo restores what the photo really held after the
        // write.
        apres.insert(photo->identifier(), photo->etiquettes());
    }
    Enregistrement::save(env.contexte);

    ModelContext* contexte = &env.contexte;
    ListeDesEtiquettes* liste = &env.etiquettes;
    // Shared by undo and redo, which differ only in the values they pass. Each restored photo is
    // also handed to the tag list, so that the tags it carries again can be listed.
    const auto restaurer = [contexte, liste](const QHash<QUuid, QStringList>& valeurs) {
        restaurerListe(valeurs, *contexte, &Photo::setEtiquettes,
            [liste](Photo& photo) { liste->ajouterManquantes({sansPossession(photo)}); });
    };
    Annulations::inscrire(
        ajouter ? u"Ajout au tag"_s : u"Retrait du tag"_s, env.annulations,
        [restaurer, avant] { restaurer(avant); }, [restaurer, apres] { restaurer(apres); });
}

// Moves photos before or after `cible` in the custom order. It returns false, with the order
// unchanged, when the move cannot be worked out; no undo step is registered.
bool OperationsSurLesPhotos::deplacer(const QList<QUuid>& photos, const QUuid& cible, bool apres)
{
    // The grid's own list when it is the one to reorder: its rows move, nothing is computed again.
    auto& memo = env.etat.memo();
    EntreesDeLaListe entrees = env.etat.entrees();
    if (const ListeAffichee* liste = memo.listeDuDeplacement(entrees)) {
        const auto deplacement = DeplacementDeLignes::de(liste->ids, photos, cible, apres);
        if (!deplacement)
            return false;
        // The memo moves its rows with `entrees` first; only then is the custom order moved out of
        // `entrees` into the window's state.
        memo.deplacerLesVisibles(entrees, *deplacement);
        env.etat.setOrdrePerso(std::move(entrees.ordrePerso));
        return true;
    }
    // Otherwise the visible list is computed and reduced to its identifiers, and the new order is
    // derived from those.
    const auto visibles = env.etat.memo().calculerVisibles(env.etat.entrees(), false);
    QList<QUuid> ordre;
    ordre.reserve(visibles.size());
    for (const auto& photo : visibles)
        ordre.push_back(photo->identifier());
    auto nouvel = ordreApresDeplacement(ordre, photos, cible, apres);
    if (!nouvel)
        return false;
    env.etat.setOrdrePerso(std::move(*nouvel));
    return true;
}

// Erases nothing itself: it records the photos as pending in the window's state, where the
// confirmation built in contribuer reads them. Identifiers not found in the library are dropped,
// and nothing is asked when none is left.
void OperationsSurLesPhotos::demanderLEffacement(const QList<QUuid>& photos)
{
    const QSet<QUuid> ids(photos.cbegin(), photos.cend());
    QList<std::shared_ptr<Photo>> choisies;
    for (const auto liste = env.etat.bibliotheque().photos(); const auto& photo : liste)
        if (ids.contains(photo->identifier()))
            choisies.push_back(photo);
    if (!choisies.isEmpty())
        env.etat.setPendingEffacement(choisies);
}

// True means only that there was text to decode. The decoding comes later, and `puis` is not
// called if it fails or finds no photo.
bool OperationsSurLesPhotos::chargerLesPhotosGlissees(
    const QMimeData& donnees, std::function<void(const QList<QUuid>&)> puis)
{
    if (!donnees.hasText())
        return false;
    // Finished tasks are cleared at each new load, so that they do not pile up.
    std::erase_if(chargements, [](const TachePrincipale<void>& tache) { return tache.estFinie(); });
    // The text is copied out of the drag's data, which need not last beyond this call; the
    // decoding then runs on another thread.
    chargements.emplace_back([texte = donnees.text(), puis = std::move(puis)](std::stop_token) -> QCoro::Task<void> {
        QFuture<std::optional<QList<QUuid>>> futur = surUnFil([texte] { return decoderPhotosGlissees(texte); });
        const std::optional<QList<QUuid>> photos = co_await futur;
        if (photos && !photos->isEmpty())
            puis(*photos);
    });
    return true;
}

// Gives the window the makers of the two confirmations. They capture this object, so they must not
// be called once it is gone.
void OperationsSurLesPhotos::contribuer(DialoguesContribues& dialogues)
{
    dialogues.effacement = [this](QWidget* parent) -> QDialog* {
        // Taken by value: the dialog counts and erases this same list, even if the pending photos
        // change while it is open. With nothing pending, no dialog is made.
        const auto cibles = env.etat.pendingEffacement();
        if (cibles.isEmpty())
            return nullptr;
        return new DialogueEffacement(
            cibles.size(), [this, cibles] { effacerLesMetadonnees(cibles); }, parent);
    };
    dialogues.suppression = [this](QWidget* parent) -> QDialog* {
        const auto cibles = env.etat.pendingSuppression();
        if (cibles.isEmpty())
            return nullptr;
        return new DialogueSuppression(
            cibles.size(), [this, cibles] { mettreALaCorbeille(cibles); }, parent);
    };
}

void OperationsSurLesPhotos::filtreApresUnGrandRetrait()
{
    // The counts by batch follow each change of the list: no pass over every photo's batch.
    const auto& filtre = env.etat.filter();
    // A batch absent from the counts also reads as 0, so the filter is left whether its entry
    // dropped to zero or disappeared.
    if (filtre && filtre->cas == LibraryFilter::Cas::batch
        && env.etat.memo().statistiques().batches.value(filtre->nom) == 0)
        env.etat.setFilter(LibraryFilter::all());
}

// The counterpart for work done within the call: it reads the library's list directly. Filters
// other than a batch are kept; for a batch, the search stops at the first photo left in it, and an
// empty library leaves the filter too.
void OperationsSurLesPhotos::filtreApresRetrait()
{
    const auto& filtre = env.etat.filter();
    if (!filtre || filtre->cas != LibraryFilter::Cas::batch)
        return;
    const auto photos = env.etat.bibliotheque().photos();
    const bool resteUne = std::any_of(photos.cbegin(), photos.cend(),
        [&filtre](const auto& photo) { return photo->importBatchName() == filtre->nom; });
    if (!resteUne)
        env.etat.setFilter(LibraryFilter::all());
}
