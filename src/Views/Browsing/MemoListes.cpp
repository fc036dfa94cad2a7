// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/MemoListes.h"

#include "Library/Photos/Bibliotheque.h"
#include "Models/Records/Photo.h"
#include "Models/Texte/ComparaisonDeTextes.h"
#include "Models/Texte/MotifCompose.h"
#include "Views/Browsing/ConstructionDeLaListe.h"
#include "Views/Browsing/JustifiedRows.h"
#include "Views/Browsing/ProprietesLues.h"
#include "platform/Observation/FluxDeChangements.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/FileSerie.h"
#include "platform/Threads/TachePrincipale.h"

#include <QCoro/QCoroFuture>
#include <QElapsedTimer>
#include <QLocale>
#include <QScopeGuard>

#include <algorithm>
#include <numeric>
#include <unordered_set>
#include <vector>

namespace {

// What the visible list of `cle` reads of each photo.
ProprietesChangees lusPar(const CleDesVisibles& cle)
{
    ProprietesChangees lus = cle.filtre.proprietesLues() | proprietesDuTri(cle.tri);
    if (!cle.recherche.isEmpty())
        lus |= proprietesDeLaRecherche(cle.portee);
    return lus;
}

// `valeurs`, one per photo of the library's list numbered `numero`, made one per photo of the list
// after `changement` when that list is the one before it: those of the photos that left go, those
// of the new ones are read by `lire`, the others are moved. False, with nothing changed, otherwise.
template <class T, class Lecture>
bool suivreParPosition(QList<T>& valeurs, qint64& numero, const ChangementDeListe& changement, const Lecture& lire)
{
    const QList<std::shared_ptr<Photo>>& apres = changement.photos;
    const QList<qsizetype>& retirees = changement.retirees;
    const QList<qsizetype>& inserees = changement.inserees;
    if (numero < 0 || numero != changement.numero - 1
        || valeurs.size() - retirees.size() + inserees.size() != apres.size())
        return false;
    if (retirees.isEmpty()) {
        // New photos alone (a save's imports): the values are moved within their list, from the
        // back, into room that the next saves find too, so that no list of every photo is made.
        const qsizetype avant = valeurs.size();
        if (valeurs.capacity() < apres.size())
            valeurs.reserve(EntretienDeLaListe::avecMarge(apres.size()));
        valeurs.resize(apres.size());
        const auto debut = valeurs.begin();
        qsizetype lue = avant;     // past the last value not moved yet
        qsizetype ecrite = apres.size(); // past the last place not written yet
        lireSansSuivre([&] {
            for (qsizetype k = inserees.size() - 1; k >= 0; --k) {
                const qsizetype place = inserees[k];
                const qsizetype n = ecrite - 1 - place;
                std::move_backward(debut + (lue - n), debut + lue, debut + ecrite);
                lue -= n;
                ecrite = place;
                debut[place] = lire(*apres[place]);
            }
        });
        numero = changement.numero;
        return true;
    }
    QList<T> nouvelles(apres.size());
    qsizetype ancienne = 0; // in the list before
    qsizetype i = 0;        // in the list after
    qsizetype r = 0;
    // The kept values up to the place `jusquA` of the list after, moved run by run.
    const auto garder = [&](qsizetype jusquA) {
        while (i < jusquA) {
            for (; r < retirees.size() && retirees[r] == ancienne; ++r)
                ++ancienne;
            const qsizetype suivante = r < retirees.size() ? retirees[r] : valeurs.size();
            const qsizetype n = std::min(jusquA - i, suivante - ancienne);
            if (n <= 0)
                return false;
            std::copy_n(std::as_const(valeurs).cbegin() + ancienne, n, nouvelles.begin() + i);
            i += n;
            ancienne += n;
        }
        return true;
    };
    bool suivie = true;
    lireSansSuivre([&] {
        for (const qsizetype place : inserees) {
            if (!garder(place) || i != place) {
                suivie = false;
                return;
            }
            nouvelles[i++] = lire(*apres[place]);
        }
        suivie = garder(apres.size());
    });
    if (!suivie)
        return false;
    valeurs = std::move(nouvelles);
    numero = changement.numero;
    return true;
}

} // namespace

QList<std::shared_ptr<Photo>> photosSelectionnees(
    const QSet<QUuid>& selection, const QList<std::shared_ptr<Photo>>& photos, const QList<QUuid>& ids)
{
    QList<std::shared_ptr<Photo>> resultat;
    if (selection.isEmpty())
        return resultat;
    const qsizetype n = std::min(photos.size(), ids.size());
    // The photos up to the first one left out are all taken: when none is (Select All), the list
    // itself is shared rather than copied.
    qsizetype i = 0;
    while (i < n && selection.contains(ids[i]))
        ++i;
    if (i == n && n == photos.size())
        return photos;
    resultat.reserve(std::min(selection.size(), n));
    resultat.append(photos.cbegin(), photos.cbegin() + i);
    for (; i < n; ++i)
        if (selection.contains(ids[i]))
            resultat.append(photos[i]);
    return resultat;
}

MemoListes::MemoListes(Bibliotheque& bibliotheque, QObject* parent)
    : QObject(parent), biblio(bibliotheque), biblioDeLaPreparation(&bibliotheque)
{
    connect(&biblio, &Bibliotheque::listeChangee, this, &MemoListes::suivreLaListe);
    connect(&biblio.container().mainContext().changements(), &FluxDeChangements::recordsChanges, this,
        &MemoListes::suivreLesRecords);
    cleDePreparation = biblio.ajouterUnePreparation(&MemoListes::preparer);
    preparerLesAspects();
}

MemoListes::~MemoListes()
{
    if (biblioDeLaPreparation)
        biblioDeLaPreparation->retirerLaPreparation(cleDePreparation);
}

CleDesVisibles MemoListes::cleDesVisibles(const EntreesDeLaListe& entrees) const
{
    return CleDesVisibles{biblio.revision(), entrees.filtre(), entrees.debouncedSearch, entrees.porteeRecherche,
        entrees.tri, entrees.triCroissant, entrees.ordrePerso, colle_, entrees.tutoriel};
}

const ListeAffichee& MemoListes::listeAffichee(const EntreesDeLaListe& entrees)
{
    if (visiblesPassage == passage)
        return visiblesDuPassage;
    const CleDesVisibles cle = cleDesVisibles(entrees);
    if (visiblesSuivies && visibles_.juste() && visibles_.cle()) {
        CleDesVisibles autreRevision = cle;
        autreRevision.revision = visibles_.cle()->revision;
        if (autreRevision == *visibles_.cle())
            visibles_.reconduire(cle);
    }
    visiblesSuivies = false;
    const qint64 avant = visibles_.version();
    const bool gardee = visibles_.juste() && visibles_.cle() == cle;
    // A list built for another key is never shown.
    if (gardee || (construction_ && construction_->cle != cle))
        abandonnerLaConstruction();
    if (!gardee && construction_ && construction_->liste) {
        visibles_.remplacer(cle, std::move(*construction_->liste), true);
        desPremieres_ = false;
        // The search it made is the one a longer text searches within.
        if (construction_->recherche)
            rechercheFaite = std::move(construction_->recherche);
        abandonnerLaConstruction();
    } else if (!gardee && (construction_ || construireEnArrierePlan(entrees))) {
        // The list shown stays until the new one is built.
        (void)visibles_.signal().tours();
        if (!construction_)
            lancerLaConstruction(cle, entrees);
        visiblesDuPassage = *visibles_.gardee();
        visiblesPassage = passage;
        passageProvisoire = true;
        return visiblesDuPassage;
    }
    const ListeAffichee& liste = visibles_.valeur(cle, [&] {
        desPremieres_ = !biblio.estLue();
        if (!(entrees.tutoriel && photosDeDemo_ && biblio.photos().isEmpty()))
            return calculerLaListe(entrees, true);
        ListeAffichee demo;
        demo.photos = photosDeDemo_();
        demo.ids.reserve(demo.photos.size());
        for (const auto& photo : std::as_const(demo.photos))
            demo.ids.append(photo->identifier());
        return demo;
    });
    lusParLesVisibles = lusPar(cle);
    // Held while the grid takes the new list, so that the former is let go here last.
    ListeAffichee precedente = std::exchange(visiblesDuPassage, liste);
    visiblesPassage = passage;
    passageProvisoire = false;
    if (visibles_.version() != avant) {
        Q_EMIT visiblesRecalculees(visiblesDuPassage);
        lacherLaListe(std::move(precedente));
    }
    return visiblesDuPassage;
}

const ListeAffichee& MemoListes::listeAfficheeAJour(const EntreesDeLaListe& entrees)
{
    surLeFilPrincipal = true;
    const auto fin = qScopeGuard([this] { surLeFilPrincipal = false; });
    (void)listeAffichee(entrees);
    if (visiblesPassage == passage && passageProvisoire) {
        // The new list is built here: one under way off the main thread is dropped, one built is taken.
        if (construction_ && !construction_->liste)
            abandonnerLaConstruction();
        visiblesPassage = -1;
        (void)listeAffichee(entrees);
    }
    return visiblesDuPassage;
}

void MemoListes::lacherDesPhotos(QList<std::shared_ptr<Photo>> photos)
{
    ListeAffichee liste;
    liste.photos = std::move(photos);
    lacherLaListe(std::move(liste));
}

void MemoListes::lacherLaListe(ListeAffichee liste)
{
    // Held elsewhere or small: let go here.
    if (liste.photos.size() < constructionEnArrierePlanDes_ || !liste.photos.isDetached())
        return;
    // Without positions, its photos are looked for in the library's list of the moment.
    if (liste.positions.size() != liste.photos.size() || liste.bibliotheque.isEmpty()) {
        liste.positions = {};
        liste.bibliotheque = biblio.photos();
    }
    std::erase_if(liberationsDesListes, [](const auto& tache) { return tache->estFinie(); });
    // The photos are let go on the worker only when each is one of the library list's, which the
    // task holds meanwhile and lets go on the main thread: the worker never lets a photo's last
    // hold go.
    auto aLacher = std::make_shared<ListeAffichee>(std::move(liste));
    liberationsDesListes.push_back(std::make_unique<TachePrincipale<void>>(
        [aLacher, file = &fileDesListesLachees()](std::stop_token) -> QCoro::Task<void> {
            QFuture<void> fin = file->executer([liste = aLacher.get()] {
                // Read through const references: a write access to a shared list would copy it.
                const QList<std::shared_ptr<Photo>>& photos = liste->photos;
                const QList<std::shared_ptr<Photo>>& bibliotheque = liste->bibliotheque;
                const QList<qsizetype>& positions = liste->positions;
                bool toutes = true;
                if (positions.size() == photos.size()) {
                    for (qsizetype i = 0; toutes && i < photos.size(); ++i) {
                        const qsizetype position = positions[i];
                        toutes = position >= 0 && position < bibliotheque.size()
                            && bibliotheque[position].get() == photos[i].get();
                    }
                } else {
                    // Without their positions, the photos are looked up among the library's by address.
                    std::unordered_set<const Photo*> dansLaBibliotheque;
                    dansLaBibliotheque.reserve(std::size_t(bibliotheque.size()));
                    for (const auto& photo : bibliotheque)
                        dansLaBibliotheque.insert(photo.get());
                    for (qsizetype i = 0; toutes && i < photos.size(); ++i)
                        toutes = dansLaBibliotheque.contains(photos[i].get());
                }
                if (toutes)
                    liste->photos = {};
                publierLePassage(liste);
            });
            co_await fin;
            recevoirLePassage(aLacher.get());
        }));
}

void MemoListes::retenirLeFilDesListes(std::function<void()> travail)
{
    fileDesListes().ajouter(std::move(travail));
}

FileSerie& MemoListes::fileDesListes()
{
    if (!fileDesConstructions)
        fileDesConstructions = std::make_unique<FileSerie>(QStringLiteral("pictavo.listes-visibles"));
    return *fileDesConstructions;
}

FileSerie& MemoListes::fileDesListesLachees()
{
    if (!fileDesLiberations)
        fileDesLiberations
            = std::make_unique<FileSerie>(QStringLiteral("pictavo.listes-lachees"), QThread::LowPriority);
    return *fileDesLiberations;
}

bool MemoListes::construireEnArrierePlan(const EntreesDeLaListe& entrees) const
{
    const qsizetype photos = biblio.photos().size();
    return !surLeFilPrincipal && visibles_.gardee() && photos >= constructionEnArrierePlanDes_
        && !(entrees.tutoriel && photos == 0);
}

void MemoListes::lancerLaConstruction(const CleDesVisibles& cle, const EntreesDeLaListe& entrees)
{
    // Held by the task, so that the photos it holds are let go on the main thread: the worker only
    // has their addresses, and is done with them when the task resumes.
    auto aConstruire = std::make_shared<ConstructionDeLaListe>(preparerLaListe(entrees, true, true));
    construction_.emplace();
    construction_->cle = cle;
    construction_->lus = lusPar(cle);
    if (!aConstruire->requete.isEmpty())
        construction_->recherche = RechercheFaite{entrees.filtre(), entrees.porteeRecherche, aConstruire->requete,
            aConstruire->toutes, {}, changementsDesPhotos};
    construction_->tache = std::make_unique<TachePrincipale<void>>(
        [this, aConstruire, file = &fileDesListes()](std::stop_token jeton) -> QCoro::Task<void> {
            struct Construite {
                ListeAffichee liste;
                QList<qsizetype> trouvees;
            };
            // The aspects not read yet, read here a slice per turn of the event loop (a change of
            // the list or of a pixel size abandons the construction).
            if (aConstruire->aspects.isEmpty() && !aConstruire->toutes.isEmpty()) {
                const auto courante = [&] { return aConstruire->toutes.isSharedWith(biblio.photos()); };
                while (courante() && !lireDesAspects(aConstruire->toutes, trancheDesAspects)) {
                    co_await ceder();
                    if (jeton.stop_requested())
                        co_return;
                }
                if (courante() && aspectsLus(aConstruire->toutes)) {
                    aConstruire->aspects = aspectsDesPhotos_;
                    aConstruire->generationDesAspects = dimensionsGeneration;
                }
            }
            auto construite = std::make_shared<Construite>();
            QFuture<void> fin = file->executer(
                [de = static_cast<const ConstructionDeLaListe*>(aConstruire.get()), vers = construite.get()](
                    std::stop_token arret) {
                    vers->liste = de->construire(arret, &vers->trouvees);
                    publierLePassage(vers);
                },
                jeton);
            co_await fin;
            recevoirLePassage(construite.get());
            if (jeton.stop_requested())
                co_return;
            construction_->liste = std::move(construite->liste);
            if (construction_->recherche)
                construction_->recherche->trouvees = std::move(construite->trouvees);
            Q_EMIT visiblesPerimees();
        });
}

void MemoListes::abandonnerLaConstruction()
{
    construction_.reset();
}

void MemoListes::perimerLaConstruction(const ProprietesChangees& changees)
{
    if (!construction_ || (changees & construction_->lus).none())
        return;
    abandonnerLaConstruction();
    Q_EMIT visiblesPerimees();
}

QList<std::shared_ptr<Photo>> MemoListes::calculerVisibles(const EntreesDeLaListe& entrees, bool avecRecherche)
{
    return calculerLaListe(entrees, avecRecherche).photos;
}

ListeAffichee MemoListes::calculerLaListe(const EntreesDeLaListe& entrees, bool avecRecherche)
{
    return preparerLaListe(entrees, avecRecherche).construire();
}

ConstructionDeLaListe MemoListes::preparerLaListe(const EntreesDeLaListe& entrees, bool avecRecherche, bool horsDuFil)
{
    ConstructionDeLaListe construction;
    lireSansSuivre([&] {
        const TestDeFiltre passe(entrees.filtre());
        const QList<std::shared_ptr<Photo>> toutes = photosDeLaListe(entrees);
        const bool recherche = avecRecherche && !entrees.debouncedSearch.isEmpty();
        const QString requete = recherche ? enFormeComposee(entrees.debouncedSearch.toLower()) : QString();
        auto base
            = recherche ? baseDeLaRecherche(entrees.filtre(), entrees.porteeRecherche, requete, toutes) : std::nullopt;
        const bool triParPositions
            = entrees.tri == TriGrille::nom || (entrees.tri == TriGrille::importe && !entrees.triCroissant);
        // Off the main thread, the filter is applied there too on the values the counts keep of
        // each photo, unless the search, the kept-visible photos or the sort read what it chooses.
        const bool filtreHorsDuFil = horsDuFil && !base && entrees.filtre().cas != LibraryFilter::Cas::all
            && triParPositions && !(avecRecherche && collantesPossibles(entrees)) && valeursDesFiltresSuivies(toutes)
            && (!recherche || (entrees.selection.isEmpty() && textesTousLus(toutes, entrees.porteeRecherche)));
        // Positions in the library's list.
        QList<qsizetype> retenues;
        if (filtreHorsDuFil) {
            construction.filtre = entrees.filtre();
            construction.parts = parts;
            construction.etiquettes = tagsDesPhotos;
        } else if (!base) {
            retenues.reserve(toutes.size());
            for (qsizetype i = 0; i < toutes.size(); ++i)
                if (passe(*toutes[i]))
                    retenues.append(i);
        }
        PhotosAvecPositions collantes;
        if (avecRecherche) {
            if (base)
                retenues = std::move(*base);
            // Off the main thread, a search whose texts are all read is made there too, unless the
            // kept-visible photos or the sort read what it finds.
            if (recherche && horsDuFil && entrees.selection.isEmpty() && triParPositions
                && (filtreHorsDuFil || textesTousLus(toutes, retenues, entrees.porteeRecherche))) {
                photosParcourues_ = retenues.size();
                construction.requete = requete;
                construction.textes = textesParPosition;
            } else if (recherche) {
                retenues = chercher(toutes, retenues, entrees.porteeRecherche, requete);
                rechercheFaite = RechercheFaite{
                    entrees.filtre(), entrees.porteeRecherche, requete, toutes, retenues, changementsDesPhotos};
            }
            // The list of photos is only read with a selection.
            collantes = calculerCollantes(entrees,
                entrees.selection.isEmpty() ? QList<std::shared_ptr<Photo>>() : auxPositions(toutes, retenues));
        }
        garderLesClesDesNoms(toutes.size());
        if (entrees.tri == TriGrille::nom) {
            construction.rangs = rangsDesNoms(toutes);
            construction.croissant = entrees.triCroissant;
        } else if (entrees.tri != TriGrille::importe || entrees.triCroissant) {
            const QList<qsizetype> places = ordreDeTri(auxPositions(toutes, retenues), entrees.triCroissant,
                entrees.tri, [this](const std::shared_ptr<Photo>& photo) { return cleDuNom(photo); });
            QList<qsizetype> triees;
            triees.reserve(places.size());
            for (const qsizetype place : places)
                triees.append(retenues[place]);
            retenues = std::move(triees);
        }
        construction.ids = idsDesPhotos(toutes);
        // Off the main thread, the list takes its photos' aspects along, so that the grid lays it
        // out without reading them one by one.
        // Those not read yet are read by the construction's task, a slice at a time.
        if (horsDuFil && aspectsLus(toutes)) {
            construction.aspects = aspectsDesPhotos_;
            construction.generationDesAspects = dimensionsGeneration;
        }
        construction.ordre = entrees.ordrePerso;
        construction.retenues = std::move(retenues);
        construction.toutes = toutes;
        construction.collantes.reserve(collantes.size());
        for (const auto& [photo, position] : std::as_const(collantes))
            construction.collantes.append({photo, photo->identifier(), position});
    });
    return construction;
}

QList<std::shared_ptr<Photo>> MemoListes::photosDeLaListe(const EntreesDeLaListe& entrees) const
{
    if (biblio.estLue())
        return biblio.photos();
    // The first photos of a list still being read are the first rows of a list in the library's
    // own order, filtered or not; any other list waits for the whole.
    if (entrees.tri == TriGrille::importe && !entrees.triCroissant && !entrees.ordrePerso
        && entrees.debouncedSearch.isEmpty() && !entrees.tutoriel)
        return biblio.premieres();
    return {};
}

const ListeAffichee* MemoListes::listeDuDeplacement(const EntreesDeLaListe& entrees) const
{
    if (!visibles_.juste() || !entrees.debouncedSearch.isEmpty() || !collantes_.isEmpty()
        || (entrees.tutoriel && biblio.photos().isEmpty()) || visibles_.cle() != cleDesVisibles(entrees))
        return nullptr;
    return &*visibles_.gardee();
}

void MemoListes::deplacerLesVisibles(EntreesDeLaListe& entrees, const DeplacementDeLignes& deplacement)
{
    if (!visibles_.juste())
        return;
    // The identifiers after the move are the new custom order too, one list for both (the kept
    // list's own, shared with the order it followed, would be copied by a move in place). They are
    // made in the list of the order before last when no one holds it any more: a drop then fills no
    // fresh memory with 100,000 identifiers.
    QList<QUuid> ids = std::exchange(idsARecycler, {});
    if (!ids.isDetached())
        ids = {};
    deplacement.appliquer(visibles_.gardee()->ids, ids);
    entrees.ordrePerso = ids;
    // Its holders let go of the kept list, whose rows then move in place: no list of every photo is
    // made or freed.
    if (visiblesDuPassage.photos.isSharedWith(visibles_.gardee()->photos))
        Q_EMIT visiblesVontBouger();
    visiblesDuPassage = {};
    visibles_.reconduire(cleDesVisibles(entrees));
    visibles_.ajuster([&](ListeAffichee& liste) {
        deplacement.appliquerSurPlace(liste.photos);
        idsARecycler = std::exchange(liste.ids, std::move(ids));
        if (liste.positions.size() == liste.photos.size()) {
            deplacement.appliquerSurPlace(liste.positions);
        } else {
            liste.positions = {};
            liste.bibliotheque = {};
            liste.aspectsParPosition = {};
        }
        // The aspects in the former order are let go: the grid moves its own, which they may share.
        liste.aspects = {};
        liste.photosDesAspects = {};
        liste.generationDesAspects = -1;
    });
    // The evaluation under way reads the moved list too.
    visiblesDuPassage = *visibles_.gardee();
    Q_EMIT visiblesDeplacees(visiblesDuPassage, deplacement);
}

MemoListes::PhotosAvecPositions MemoListes::calculerCollantes(
    const EntreesDeLaListe& entrees, const QList<std::shared_ptr<Photo>>& filtreesEtCherchees)
{
    PhotosAvecPositions resultat;
    const bool possibles = collantesPossibles(entrees);
    noterFiltreEtRecherche(entrees);
    collantes_.clear();
    if (!possibles)
        return resultat;
    // The selected photos of the previous list, then those that left it.
    const ListeAffichee& precedente = visiblesDuPassage;
    const qsizetype n = std::min(precedente.photos.size(), precedente.ids.size());
    PhotosAvecPositions candidates;
    for (qsizetype i = 0; i < n; ++i)
        if (entrees.selection.contains(precedente.ids[i]))
            candidates.append({precedente.photos[i], i});
    if (candidates.isEmpty())
        return resultat;
    QSet<const Photo*> restees;
    restees.reserve(filtreesEtCherchees.size());
    for (const auto& photo : filtreesEtCherchees)
        restees.insert(photo.get());
    QSet<QUuid> sorties;
    for (const auto& [photo, position] : std::as_const(candidates))
        if (!restees.contains(photo.get()))
            sorties.insert(precedente.ids[position]);
    if (sorties.isEmpty())
        return resultat;
    // Still in the library: the photo of the library with that identifier (a reload gives new
    // records for the same photos).
    QHash<QUuid, std::shared_ptr<Photo>> dansLaBibliotheque;
    for (const auto liste = biblio.photos(); const auto& photo : liste)
        if (const QUuid id = photo->identifier(); sorties.contains(id))
            dansLaBibliotheque.insert(id, photo);
    for (const auto& [photo, position] : std::as_const(candidates)) {
        const auto trouvee = dansLaBibliotheque.constFind(precedente.ids[position]);
        if (trouvee == dansLaBibliotheque.cend())
            continue;
        resultat.append({*trouvee, position});
        collantes_.insert(trouvee.key());
    }
    return resultat;
}

bool MemoListes::collantesPossibles(const EntreesDeLaListe& entrees) const
{
    return !entrees.selection.isEmpty() && visiblesFiltre && *visiblesFiltre == entrees.filtre()
        && visiblesRecherche == entrees.debouncedSearch;
}

void MemoListes::noterFiltreEtRecherche(const EntreesDeLaListe& entrees)
{
    visiblesFiltre = entrees.filtre();
    visiblesRecherche = entrees.debouncedSearch;
}

bool MemoListes::apresChangementDeSelection(const QSet<QUuid>& nouvelle)
{
    if (collantes_.isEmpty() || nouvelle.contains(collantes_))
        return false;
    ++colle_;
    return true;
}

const QList<std::shared_ptr<Photo>>& MemoListes::selectionAffichee(const EntreesDeLaListe& entrees)
{
    const ListeAffichee& liste = listeAffichee(entrees);
    if (selectionVersion == visibles_.version() && selectionCle == entrees.selection)
        return selectionnees;
    // A selection already found to hold every visible photo (Select All again, the set handed out
    // shared) takes the visible list without a walk.
    if (selectionCompleteVersion == visibles_.version() && entrees.selection == selectionComplete) {
        selectionnees = liste.photos;
    } else {
        selectionnees = photosSelectionnees(entrees.selection, liste.photos, liste.ids);
        if (!liste.photos.isEmpty() && selectionnees.isSharedWith(liste.photos)) {
            selectionComplete = entrees.selection;
            selectionCompleteVersion = visibles_.version();
        }
    }
    selectionCle = entrees.selection;
    selectionVersion = visibles_.version();
    return selectionnees;
}

const QList<std::shared_ptr<Photo>>& MemoListes::photosDuPanneau(
    const EntreesDeLaListe& entrees, const QSet<QUuid>& selectionDuPanneau)
{
    const ListeAffichee& liste = listeAffichee(entrees);
    const qint64 version = visibles_.version();
    if (panneauVersion == version && panneauCle == selectionDuPanneau)
        return panneau;
    if (selectionDuPanneau == entrees.selection && selectionCle == entrees.selection && selectionVersion == version)
        panneau = selectionnees;
    else
        panneau = photosSelectionnees(selectionDuPanneau, liste.photos, liste.ids);
    panneauCle = selectionDuPanneau;
    panneauVersion = version;
    return panneau;
}

void MemoListes::garderLesClesDesNoms(qsizetype photos)
{
    // Keys of another locale do not compare with this one's; those of photos gone from the library
    // are dropped when they pile up.
    if (const QString locale = QLocale().name(); locale != localeDesCles || clesDesNoms.size() > 2 * photos + 64) {
        clesDesNoms.clear();
        oublierLesRangs();
        localeDesCles = locale;
    }
}

const QList<qint32>& MemoListes::rangsDesNoms(const QList<std::shared_ptr<Photo>>& toutes)
{
    if (photosDesRangs.isSharedWith(toutes) && rangsDesNoms_.size() == toutes.size())
        return rangsDesNoms_;
    ++classementsDesNoms_;
    QList<QCollatorSortKey> cles;
    cles.reserve(toutes.size());
    for (const auto& photo : toutes)
        cles.append(cleDuNom(photo));
    QList<qint32> ordre(toutes.size());
    std::iota(ordre.begin(), ordre.end(), 0);
    std::stable_sort(ordre.begin(), ordre.end(), [&](qint32 a, qint32 b) { return cles[a].compare(cles[b]) < 0; });
    rangsDesNoms_.resize(toutes.size());
    qint32 rang = 0;
    for (qsizetype k = 0; k < ordre.size(); ++k) {
        if (k > 0 && cles[ordre[k - 1]].compare(cles[ordre[k]]) != 0)
            rang = qint32(k);
        rangsDesNoms_[ordre[k]] = rang;
    }
    photosDesRangs = toutes;
    return rangsDesNoms_;
}

const QList<QUuid>& MemoListes::idsDesPhotos(const QList<std::shared_ptr<Photo>>& toutes)
{
    if (listeDesIds == biblio.numeroDeLaListe() && idsDesPhotos_.size() == toutes.size())
        return idsDesPhotos_;
    idsDesPhotos_.clear();
    idsDesPhotos_.reserve(EntretienDeLaListe::avecMarge(toutes.size()));
    for (const auto& photo : toutes)
        idsDesPhotos_.append(photo->identifier());
    listeDesIds = biblio.numeroDeLaListe();
    return idsDesPhotos_;
}

bool MemoListes::aspectsLus(const QList<std::shared_ptr<Photo>>& toutes) const
{
    return listeDesAspects == biblio.numeroDeLaListe() && generationDesAspects == dimensionsGeneration
        && aspectsDesPhotos_.size() == toutes.size();
}

bool MemoListes::lireDesAspects(const QList<std::shared_ptr<Photo>>& toutes, qint64 tranche)
{
    // Those read so far are the first ones of this list, at this generation; else all start again.
    if (listeDesAspects != biblio.numeroDeLaListe() || generationDesAspects != dimensionsGeneration
        || aspectsDesPhotos_.size() > toutes.size()) {
        aspectsDesPhotos_.clear();
        aspectsDesPhotos_.reserve(EntretienDeLaListe::avecMarge(toutes.size()));
        listeDesAspects = biblio.numeroDeLaListe();
        generationDesAspects = dimensionsGeneration;
    }
    QElapsedTimer chrono;
    chrono.start();
    lireSansSuivre([&] {
        while (aspectsDesPhotos_.size() < toutes.size() && (tranche < 0 || chrono.nsecsElapsed() < tranche)) {
            const qsizetype fin = std::min(aspectsDesPhotos_.size() + 256, toutes.size());
            for (qsizetype position = aspectsDesPhotos_.size(); position < fin; ++position)
                aspectsDesPhotos_.append(toutes[position]->aspectRatio());
        }
    });
    return aspectsDesPhotos_.size() == toutes.size();
}

void MemoListes::preparerLesAspects()
{
    if (lectureDesAspects && !lectureDesAspects->estFinie())
        return;
    const QList<std::shared_ptr<Photo>> toutes = biblio.photos();
    if (!biblio.estLue() || toutes.size() < constructionEnArrierePlanDes_ || aspectsLus(toutes))
        return;
    lectureDesAspects = std::make_unique<TachePrincipale<void>>([this](std::stop_token jeton) -> QCoro::Task<void> {
        // Slices of two milliseconds between turns of the event loop, the list read again at each:
        // one that changed starts the reading again.
        for (;;) {
            co_await ceder();
            if (jeton.stop_requested())
                co_return;
            const QList<std::shared_ptr<Photo>> toutes = biblio.photos();
            if (!biblio.estLue() || toutes.size() < constructionEnArrierePlanDes_
                || lireDesAspects(toutes, trancheDesAspects))
                co_return;
        }
    });
}

QCollatorSortKey MemoListes::cleDuNom(const std::shared_ptr<Photo>& photo)
{
    auto cle = clesDesNoms.find(photo.get());
    if (cle == clesDesNoms.end())
        cle = clesDesNoms.insert(photo.get(), {photo, cleDeNomDeFichier(photo->fileName())});
    return cle->cle;
}

void MemoListes::garderLesTextesDe(
    PorteeDeRecherche portee, const QList<std::shared_ptr<Photo>>& toutes, PlaceDesTextes* place)
{
    // Texts of photos gone from the library are dropped when they pile up.
    if (porteeDesTextes != portee || textesCherches.size() > 2 * toutes.size() + 64) {
        lacherLesTextes();
        porteeDesTextes = portee;
        // Room for every photo's text at once: a table grown as the texts are read ahead would be
        // copied whole in the middle of a slice (tens of milliseconds at 100,000 photos).
        if (place && place->table.isEmpty() && place->table.capacity() >= toutes.size())
            textesCherches = std::move(place->table);
        else
            textesCherches.reserve(toutes.size());
    }
    if (!photosDesTextes.isSharedWith(toutes) || textesParPosition.size() != toutes.size()) {
        if (place && place->textes.size() == toutes.size())
            textesParPosition = std::move(place->textes);
        else
            textesParPosition = QList<QString>(toutes.size());
        textesLus.assign(std::size_t(toutes.size()), false);
        photosDesTextes = toutes;
    }
}

const QString& MemoListes::texteCherche(
    const QList<std::shared_ptr<Photo>>& toutes, qsizetype position, PorteeDeRecherche portee)
{
    if (!textesLus[std::size_t(position)]) {
        const auto& photo = toutes[position];
        auto texte = textesCherches.find(photo.get());
        if (texte == textesCherches.end())
            texte = textesCherches.insert(photo.get(), {photo, enFormeComposee(searchText(*photo, portee))});
        textesParPosition[position] = texte->texte;
        textesLus[std::size_t(position)] = true;
    }
    return textesParPosition[position];
}

bool MemoListes::textesTousLus(
    const QList<std::shared_ptr<Photo>>& toutes, const QList<qsizetype>& positions, PorteeDeRecherche portee)
{
    garderLesTextesDe(portee, toutes);
    return std::all_of(positions.cbegin(), positions.cend(),
        [this](qsizetype position) { return bool(textesLus[std::size_t(position)]); });
}

bool MemoListes::textesTousLus(const QList<std::shared_ptr<Photo>>& toutes, PorteeDeRecherche portee)
{
    garderLesTextesDe(portee, toutes);
    return std::all_of(textesLus.cbegin(), textesLus.cend(), [](bool lu) { return lu; });
}

bool MemoListes::valeursDesFiltresSuivies(const QList<std::shared_ptr<Photo>>& toutes) const
{
    // Both tables hold the photos of the library's list alone: as many entries, one per photo.
    return stats_.juste() && tags_.juste() && parts.size() == toutes.size() && tagsDesPhotos.size() == toutes.size();
}

QList<qsizetype> MemoListes::chercher(const QList<std::shared_ptr<Photo>>& toutes, const QList<qsizetype>& positions,
    PorteeDeRecherche portee, const QString& requete)
{
    garderLesTextesDe(portee, toutes);
    photosParcourues_ = positions.size();
    QList<qsizetype> trouvees;
    const MotifCompose motif(requete);
    for (const qsizetype position : positions)
        if (contientTexteCompose(texteCherche(toutes, position, portee), motif))
            trouvees.append(position);
    return trouvees;
}

void MemoListes::preparerLesTextes(PorteeDeRecherche portee)
{
    if (preparationEnCours() && porteeEnPreparation == portee)
        return;
    porteeEnPreparation = portee;
    const QList<std::shared_ptr<Photo>> toutes = biblio.photos();
    const auto lire = [this, portee](const QList<std::shared_ptr<Photo>>& photos, qsizetype debut, qsizetype fin) {
        lireSansSuivre([&] {
            garderLesTextesDe(portee, photos);
            for (qsizetype position = debut; position < fin; ++position)
                (void)texteCherche(photos, position, portee);
        });
    };
    if (toutes.size() <= preparationImmediateAuPlus) {
        preparation.reset();
        lire(toutes, 0, toutes.size());
        for (auto& ensuite : std::exchange(apresPreparation, {}))
            ensuite();
        return;
    }
    preparation
        = std::make_unique<TachePrincipale<void>>([this, lire, portee](std::stop_token jeton) -> QCoro::Task<void> {
              // The keystroke that asks for the texts returns at once: the texts of another scope are
              // let go at the next turn of the event loop, and the reading starts at the one after.
              co_await ceder();
              if (jeton.stop_requested())
                  co_return;
              {
                  // The room for the texts is made off the main thread when they are not kept yet.
                  const QList<std::shared_ptr<Photo>> photos = biblio.photos();
                  if (porteeDesTextes != portee || !photosDesTextes.isSharedWith(photos)
                      || textesParPosition.size() != photos.size()) {
                      auto place = std::make_shared<PlaceDesTextes>();
                      QFuture<void> faite = surUnFil([place, n = photos.size()] {
                          place->table.reserve(n);
                          place->textes = QList<QString>(n);
                          publierLePassage(place.get());
                      });
                      co_await faite;
                      recevoirLePassage(place.get());
                      if (jeton.stop_requested())
                          co_return;
                      garderLesTextesDe(portee, biblio.photos(), place.get());
                  }
              }
              garderLesTextesDe(portee, biblio.photos());
              // Slices of two milliseconds, so that the timers and paints that wait between two of
              // them (a yield hands them a turn) never wait a frame; the list is read again
              // at each (photos come and go). A search of another scope in the meantime ends it.
              constexpr qint64 tranche = 2'000'000;
              for (qsizetype debut = 0;;) {
                  co_await ceder();
                  if (jeton.stop_requested())
                      co_return;
                  const QList<std::shared_ptr<Photo>> photos = biblio.photos();
                  if (debut >= photos.size() || porteeDesTextes != portee)
                      break;
                  QElapsedTimer chrono;
                  chrono.start();
                  qsizetype fin = debut;
                  while (fin < photos.size() && chrono.nsecsElapsed() < tranche) {
                      const qsizetype suivante = std::min(fin + 64, photos.size());
                      lire(photos, fin, suivante);
                      fin = suivante;
                  }
                  debut = fin;
              }
              for (auto& ensuite : std::exchange(apresPreparation, {}))
                  ensuite();
          });
}

bool MemoListes::preparationEnCours() const
{
    return preparation && !preparation->estFinie();
}

void MemoListes::apresLaPreparation(std::function<void()> ensuite)
{
    if (preparationEnCours())
        apresPreparation.push_back(std::move(ensuite));
    else
        ensuite();
}

std::optional<QList<qsizetype>> MemoListes::baseDeLaRecherche(const LibraryFilter& filtre, PorteeDeRecherche portee,
    const QString& requete, const QList<std::shared_ptr<Photo>>& toutes) const
{
    const auto& faite = rechercheFaite;
    if (!faite || faite->changements != changementsDesPhotos || faite->portee != portee || !(faite->filtre == filtre)
        || !faite->bibliotheque.isSharedWith(toutes) || !prolonge(requete, faite->requete))
        return std::nullopt;
    return faite->trouvees;
}

void MemoListes::lacherLesTextes()
{
    // Moved out whole, not freed: neither a text nor a photo is touched here.
    if (!textesCherches.isEmpty())
        textesLaches.push_back(std::exchange(textesCherches, {}));
    if (!textesParPosition.isEmpty())
        listesLachees.push_back(std::exchange(textesParPosition, {}));
    oublierLesTextesParPosition();
    if (textesLaches.empty() && listesLachees.empty())
        return;
    if (liberation && !liberation->estFinie())
        return;
    liberation = std::make_unique<TachePrincipale<void>>([this](std::stop_token jeton) -> QCoro::Task<void> {
        constexpr qint64 tranche = 2'000'000;
        constexpr qsizetype morceau = 1'024;
        while (!textesLaches.empty() || !listesLachees.empty()) {
            co_await ceder();
            if (jeton.stop_requested())
                co_return;
            QElapsedTimer chrono;
            chrono.start();
            while (chrono.nsecsElapsed() < tranche && (!textesLaches.empty() || !listesLachees.empty())) {
                if (!listesLachees.empty()) {
                    QList<QString>& liste = listesLachees.back();
                    liste.resize(std::max<qsizetype>(liste.size() - morceau, 0));
                    if (liste.isEmpty())
                        listesLachees.pop_back();
                } else {
                    // The entries are emptied a piece at a time, where they stand (no entry moves),
                    // then the table goes at once.
                    auto& textes = textesLaches.front();
                    if (!texteALacher)
                        texteALacher = textes.begin();
                    for (qsizetype n = 0; n < morceau && *texteALacher != textes.end(); ++n, ++*texteALacher)
                        **texteALacher = {};
                    if (*texteALacher == textes.end()) {
                        texteALacher.reset();
                        textesLaches.erase(textesLaches.begin());
                    }
                }
            }
        }
    });
}

void MemoListes::oublierLesTextesParPosition()
{
    textesParPosition.clear();
    textesLus.clear();
    photosDesTextes.clear();
    rechercheFaite.reset();
}

void MemoListes::setTutoriel(bool montre)
{
    if (tutoriel_ == montre)
        return;
    tutoriel_ = montre;
    signalDuTutoriel.avancer();
    Q_EMIT statistiquesPerimees();
    Q_EMIT tagsPerimes();
}

bool MemoListes::demoALaPlace() const
{
    (void)signalDuTutoriel.tours();
    return tutoriel_ && photosDeDemo_ && biblio.photos().isEmpty();
}

const LibraryStats& MemoListes::statistiques()
{
    // Counts followed through every change since they were computed stand for a new revision
    // too: a background save is taken in by the photos it inserted, removed and changed.
    stats_.reconduire(biblio.revision());
    // Read even while the demo stands in: its reader hears of the library's first photo.
    const LibraryStats& bibliotheque = stats_.valeur(biblio.revision(), [&] { return calculerLesStatistiques(); });
    if (!demoALaPlace())
        return bibliotheque;
    statsDeLaDemo = {};
    for (const auto& photo : photosDeDemo_())
        PartDesStatistiques::de(photo).appliquer(statsDeLaDemo, 1);
    return statsDeLaDemo;
}

namespace {

// Counts `photo`'s share into `stats`, kept by its address to be taken out again.
void ajouterLaPart(
    QHash<const Photo*, PartDesStatistiques>& parts, LibraryStats& stats, const std::shared_ptr<Photo>& photo)
{
    const PartDesStatistiques part = PartDesStatistiques::de(photo);
    part.appliquer(stats, 1);
    parts.insert(photo.get(), part);
}

// Takes the share kept for `photo` out of `stats`, when there is one.
void retirerLaPart(QHash<const Photo*, PartDesStatistiques>& parts, LibraryStats& stats, const Photo* photo)
{
    if (const auto part = parts.constFind(photo); part != parts.cend()) {
        part->appliquer(stats, -1);
        parts.erase(part);
    }
}

} // namespace

LibraryStats MemoListes::calculerLesStatistiques()
{
    const QList<std::shared_ptr<Photo>> photos = biblio.photos();
    parts.clear();
    parts.reserve(EntretienDeLaListe::avecMarge(photos.size()));
    LibraryStats stats;
    for (const auto& photo : photos)
        ajouterLaPart(parts, stats, photo);
    return stats;
}

void MemoListes::perimerLesStatistiques()
{
    parts.clear();
    if (!stats_.juste())
        return;
    stats_.invalider();
    Q_EMIT statistiquesPerimees();
}

const QHash<QString, qint64>& MemoListes::comptesDesTags()
{
    tags_.reconduire(biblio.revision());
    const QHash<QString, qint64>& bibliotheque = tags_.valeur(biblio.revision(), [&] { return calculerLesTags(); });
    if (!demoALaPlace())
        return bibliotheque;
    tagsDeLaDemo.clear();
    for (const auto& photo : photosDeDemo_())
        for (const QString& etiquette : photo->etiquettes())
            ++tagsDeLaDemo[etiquette];
    return tagsDeLaDemo;
}

namespace {

void compterLesTags(QHash<QString, qint64>& comptes, const QStringList& etiquettes, qint64 sens)
{
    for (const QString& etiquette : etiquettes) {
        auto compte = comptes.find(etiquette);
        if (compte == comptes.end())
            compte = comptes.insert(etiquette, 0);
        *compte += sens;
        if (*compte <= 0)
            comptes.erase(compte);
    }
}

} // namespace

QHash<QString, qint64> MemoListes::calculerLesTags()
{
    const QList<std::shared_ptr<Photo>> photos = biblio.photos();
    tagsDesPhotos.clear();
    tagsDesPhotos.reserve(EntretienDeLaListe::avecMarge(photos.size()));
    QHash<QString, qint64> comptes;
    for (const auto& photo : photos) {
        const QStringList etiquettes = photo->etiquettes();
        for (const QString& etiquette : etiquettes)
            ++comptes[etiquette];
        tagsDesPhotos.insert(photo.get(), etiquettes);
    }
    return comptes;
}

void MemoListes::perimerLesTags()
{
    tagsDesPhotos.clear();
    if (!tags_.juste())
        return;
    tags_.invalider();
    Q_EMIT tagsPerimes();
}

void MemoListes::perimerLesVisibles()
{
    visiblesSuivies = false;
    if (!visibles_.juste())
        return;
    visibles_.invalider();
    Q_EMIT visiblesPerimees();
}

struct MemoListes::ValeursPreparees {
    // The photos as read, by position.
    QList<const Photo*> photos;
    LibraryStats stats;
    QHash<const Photo*, PartDesStatistiques> parts;
    QHash<QString, qint64> tags;
    QHash<const Photo*, QStringList> tagsDesPhotos;
    // Each tag once, in the order the list first gives it; none when a photo held already has
    // other tags than the one read.
    std::optional<QStringList> etiquettes;
    QList<QUuid> ids;
    QList<double> aspects;
};

std::shared_ptr<void> MemoListes::preparer(const QList<std::shared_ptr<Photo>>& photos)
{
    auto valeurs = std::make_shared<ValeursPreparees>();
    // Those that follow the list keep room for the next saves' photos: the first save grows none.
    const qsizetype place = EntretienDeLaListe::avecMarge(photos.size());
    valeurs->photos.reserve(photos.size());
    valeurs->parts.reserve(place);
    valeurs->tagsDesPhotos.reserve(place);
    valeurs->ids.reserve(place);
    valeurs->aspects.reserve(place);
    QStringList etiquettes;
    for (const auto& photo : photos) {
        valeurs->photos.append(photo.get());
        ajouterLaPart(valeurs->parts, valeurs->stats, photo);
        const QStringList sesEtiquettes = photo->etiquettes();
        for (const QString& etiquette : sesEtiquettes)
            if (++valeurs->tags[etiquette] == 1)
                etiquettes.append(etiquette);
        valeurs->tagsDesPhotos.insert(photo.get(), sesEtiquettes);
        valeurs->ids.append(photo->identifier());
        valeurs->aspects.append(photo->aspectRatio());
    }
    valeurs->etiquettes = std::move(etiquettes);
    return valeurs;
}

std::shared_ptr<MemoListes::ValeursPreparees> MemoListes::valeursPreparees(const ChangementDeListe& changement) const
{
    const auto trouvee = std::find_if(changement.preparations.cbegin(), changement.preparations.cend(),
        [this](const auto& preparation) { return preparation.first == cleDePreparation; });
    if (trouvee == changement.preparations.cend() || !trouvee->second)
        return nullptr;
    auto valeurs = std::static_pointer_cast<ValeursPreparees>(trouvee->second);
    const QList<std::shared_ptr<Photo>>& photos = changement.photos;
    if (valeurs->photos.size() != photos.size())
        return nullptr;
    // The places where a photo the main context held stands for the one read: a few (the first
    // photos shown, a photo in the inspector). One of the photos read at another place, or many
    // such places, tell a list sorted again.
    constexpr qsizetype auPlusRemplacees = 4'096;
    QList<qsizetype> remplacees;
    for (qsizetype i = 0; i < photos.size(); ++i)
        if (photos[i].get() != valeurs->photos[i]) {
            if (remplacees.size() == auPlusRemplacees || valeurs->parts.contains(photos[i].get()))
                return nullptr;
            remplacees.append(i);
        }
    lireSansSuivre([&] {
        for (const qsizetype i : std::as_const(remplacees)) {
            // The photo read is gone: only its address keys its values.
            const Photo* lue = valeurs->photos[i];
            const std::shared_ptr<Photo>& photo = photos[i];
            retirerLaPart(valeurs->parts, valeurs->stats, lue);
            ajouterLaPart(valeurs->parts, valeurs->stats, photo);
            const QStringList etiquettes = photo->etiquettes();
            if (const auto tags = valeurs->tagsDesPhotos.constFind(lue); tags != valeurs->tagsDesPhotos.cend()) {
                if (*tags != etiquettes)
                    valeurs->etiquettes.reset();
                compterLesTags(valeurs->tags, *tags, -1);
                valeurs->tagsDesPhotos.erase(tags);
            }
            compterLesTags(valeurs->tags, etiquettes, 1);
            valeurs->tagsDesPhotos.insert(photo.get(), etiquettes);
            valeurs->photos[i] = photo.get();
            valeurs->ids[i] = photo->identifier();
            valeurs->aspects[i] = photo->aspectRatio();
        }
    });
    return valeurs;
}

const QStringList* MemoListes::etiquettesDeLaListe() const
{
    return listeDesEtiquettes >= 0 && listeDesEtiquettes == biblio.numeroDeLaListe() ? &etiquettesDeLaListe_ : nullptr;
}

void MemoListes::suivreLaListe(const ChangementDeListe& changement)
{
    // A list under construction was chosen from the former list.
    if (construction_) {
        abandonnerLaConstruction();
        Q_EMIT visiblesPerimees();
    }
    oublierLesRangs();
    etiquettesDeLaListe_.clear();
    listeDesEtiquettes = -1;
    const std::shared_ptr<ValeursPreparees> preparees = changement.remplacee ? valeursPreparees(changement) : nullptr;
    // The identifiers and aspects by position follow the change, so that the next list built off
    // the main thread reads those of the new photos alone.
    if (preparees) {
        idsDesPhotos_ = std::move(preparees->ids);
        listeDesIds = changement.numero;
        aspectsDesPhotos_ = std::move(preparees->aspects);
        listeDesAspects = changement.numero;
        generationDesAspects = dimensionsGeneration;
    } else {
        if (changement.remplacee || !suivreParPosition(idsDesPhotos_, listeDesIds, changement, [](const Photo& p) {
                return p.identifier();
            })) {
            idsDesPhotos_.clear();
            listeDesIds = -1;
        }
        if (changement.remplacee || generationDesAspects != dimensionsGeneration
            || !suivreParPosition(
                aspectsDesPhotos_, listeDesAspects, changement, [](const Photo& p) { return p.aspectRatio(); }))
            oublierLesAspects();
    }
    // Aspects not made on the reader's thread are read a slice at a time.
    preparerLesAspects();
    oublierLesTextesParPosition();
    if (preparees) {
        textesCherches.clear();
        clesDesNoms.clear();
        // The counts of the new list, made as a computation over it would make them.
        parts = std::move(preparees->parts);
        stats_.remplacer(biblio.revision(), std::move(preparees->stats), true);
        Q_EMIT statistiquesPerimees();
    } else if (changement.remplacee) {
        textesCherches.clear();
        clesDesNoms.clear();
        perimerLesStatistiques();
    } else if (stats_.juste()) {
        // The shares of the photos that left come out, those of the new ones go in.
        stats_.ajuster([&](LibraryStats& stats) {
            for (const auto& photo : changement.parties)
                retirerLaPart(parts, stats, photo.get());
            for (const qsizetype position : changement.inserees)
                ajouterLaPart(parts, stats, changement.photos[position]);
        });
        Q_EMIT statistiquesPerimees();
    }
    if (!suivreLesVisibles(changement))
        perimerLesVisibles();
    if (preparees) {
        tagsDesPhotos = std::move(preparees->tagsDesPhotos);
        tags_.remplacer(biblio.revision(), std::move(preparees->tags), true);
        if (preparees->etiquettes) {
            etiquettesDeLaListe_ = std::move(*preparees->etiquettes);
            listeDesEtiquettes = changement.numero;
        }
        Q_EMIT tagsPerimes();
    } else if (changement.remplacee) {
        perimerLesTags();
    } else if (tags_.juste()) {
        // The tags of the photos that left come out, those of the new ones go in.
        tags_.ajuster([&](QHash<QString, qint64>& comptes) {
            for (const auto& photo : changement.parties) {
                if (const auto tags = tagsDesPhotos.constFind(photo.get()); tags != tagsDesPhotos.cend()) {
                    compterLesTags(comptes, *tags, -1);
                    tagsDesPhotos.erase(tags);
                }
            }
            for (const qsizetype position : changement.inserees) {
                const auto& photo = changement.photos[position];
                const QStringList etiquettes = photo->etiquettes();
                compterLesTags(comptes, etiquettes, 1);
                tagsDesPhotos.insert(photo.get(), etiquettes);
            }
        });
        Q_EMIT tagsPerimes();
    }
}

bool MemoListes::suivreLesVisibles(const ChangementDeListe& changement)
{
    if (changement.remplacee || !visibles_.juste() || !visibles_.cle())
        return false;
    const CleDesVisibles cle = *visibles_.cle();
    if (cle.tri != TriGrille::importe || !cle.recherche.isEmpty() || cle.ordrePerso || cle.tutoriel
        || !collantes_.isEmpty())
        return false;
    const ListeAffichee& avant = *visibles_.gardee();
    const QList<std::shared_ptr<Photo>>& apres = changement.photos;
    if (avant.photos.size() != avant.ids.size())
        return false;
    QSet<const Photo*> parties;
    for (const auto& photo : changement.parties)
        parties.insert(photo.get());
    // The visible list is the library's filtered, newest first, or the reverse: walked in the
    // library's order, the kept photos come in the same order in both lists. The walk ends with the
    // library's changes: past them, the kept list goes on as it was.
    const bool croissant = cle.croissant;
    const qsizetype n = avant.photos.size();
    const auto visible = [&](qsizetype j) -> qsizetype { return croissant ? n - 1 - j : j; };
    // In the library's order: the places in the kept list of the photos that leave it, and the
    // places in the new list of those that come in, with them.
    QList<qsizetype> sorties;
    QList<qsizetype> entrees;
    QList<std::shared_ptr<Photo>> photosEntrees;
    QList<QUuid> idsEntrees;
    bool suivie = true;
    lireSansSuivre([&] {
        const TestDeFiltre passe(cle.filtre);
        const QList<qsizetype>& inserees = changement.inserees;
        const QList<qsizetype>& retirees = changement.retirees;
        qsizetype j = 0; // in the kept list, in the library's order
        qsizetype k = 0; // in `inserees`
        qsizetype r = 0; // in `retirees`
        // The place in the library's list before the change of the next photo kept.
        qsizetype ancienne = 0;
        // Removed photos come only in the kept list.
        const auto passerLesSorties = [&](const Photo* jusquA) {
            while (
                j < n && avant.photos[visible(j)].get() != jusquA && parties.contains(avant.photos[visible(j)].get()))
                sorties.append(j++);
        };
        qsizetype i = 0;
        for (; i < apres.size(); ++i) {
            const std::shared_ptr<Photo>& photo = apres[i];
            if (k < inserees.size() && inserees[k] == i) {
                ++k;
                if (passe(*photo)) {
                    entrees.append(j - sorties.size() + entrees.size());
                    photosEntrees.append(photo);
                    idsEntrees.append(photo->identifier());
                }
                continue;
            }
            for (; r < retirees.size() && retirees[r] <= ancienne; ++r)
                ancienne += retirees[r] == ancienne;
            if (k == inserees.size() && r == retirees.size())
                break;
            ++ancienne;
            // Kept photos the filter leaves out are in neither list.
            passerLesSorties(photo.get());
            if (j < n && avant.photos[visible(j)] == photo)
                ++j;
        }
        passerLesSorties(nullptr);
        // A kept list that is not the library's filtered list (it cannot be, but a stale one would
        // be shown for good): computed again. Where the walk ended early, the next photo of each
        // list must be the same, unless the filter leaves the library's out.
        if (i < apres.size())
            suivie = j == n || avant.photos[visible(j)] == apres[i] || !passe(*apres[i]);
        else
            suivie = j == n && k == inserees.size();
    });
    if (!suivie)
        return false;
    if (croissant) {
        // As shown, from the oldest: places counted from the other end.
        const qsizetype m = n - sorties.size() + entrees.size();
        for (qsizetype& place : sorties)
            place = n - 1 - place;
        for (qsizetype& place : entrees)
            place = m - 1 - place;
        std::reverse(sorties.begin(), sorties.end());
        std::reverse(entrees.begin(), entrees.end());
        std::reverse(photosEntrees.begin(), photosEntrees.end());
        std::reverse(idsEntrees.begin(), idsEntrees.end());
    }
    const auto unePlage = [](const QList<qsizetype>& places) {
        return places.isEmpty() || places.last() - places.first() + 1 == places.size();
    };
    // The list the grid took (visibles()) is the kept one, as every evaluation leaves it.
    const bool gardeeAffichee = visiblesDuPassage.photos.isSharedWith(avant.photos);
    if (gardeeAffichee && sorties.isEmpty() != entrees.isEmpty() && unePlage(sorties) && unePlage(entrees)) {
        // One run in or out (a save's new photos at the top): the kept list is edited in place,
        // once its other holders let go of it, so that no list of every photo is made or freed.
        const bool entree = !entrees.isEmpty();
        const PlageDesVisibles plage{
            entree ? entrees.first() : sorties.first(), entree ? entrees.size() : sorties.size(), entree};
        Q_EMIT visiblesVontChanger(plage);
        visiblesDuPassage = {};
        visibles_.ajuster(
            [&](ListeAffichee& liste) {
                // The positions were those of the library's list before.
                liste.positions = {};
                liste.bibliotheque = {};
                liste.aspectsParPosition = {};
                if (entree) {
                    liste.photos.insert(plage.premiere, plage.nombre, nullptr);
                    std::move(photosEntrees.begin(), photosEntrees.end(), liste.photos.begin() + plage.premiere);
                    liste.ids.insert(plage.premiere, plage.nombre, QUuid());
                    std::copy(idsEntrees.cbegin(), idsEntrees.cend(), liste.ids.begin() + plage.premiere);
                } else {
                    liste.photos.remove(plage.premiere, plage.nombre);
                    liste.ids.remove(plage.premiere, plage.nombre);
                }
            },
            true);
    } else if (sorties.isEmpty() && entrees.isEmpty()) {
        // The same rows: the list stands for the library's new list.
        visibles_.ajuster([](ListeAffichee&) {}, true);
    } else {
        // Rows in and out in several places: the list made again in one pass.
        ListeAffichee nouvelle;
        const qsizetype m = n - sorties.size() + entrees.size();
        nouvelle.photos.reserve(m);
        nouvelle.ids.reserve(m);
        qsizetype s = 0;
        qsizetype e = 0;
        for (qsizetype ligne = 0;; ++ligne) {
            for (; e < entrees.size() && entrees[e] == nouvelle.photos.size(); ++e) {
                nouvelle.photos.append(photosEntrees[e]);
                nouvelle.ids.append(idsEntrees[e]);
            }
            if (ligne == n)
                break;
            if (s < sorties.size() && sorties[s] == ligne) {
                ++s;
                continue;
            }
            nouvelle.photos.append(avant.photos[ligne]);
            nouvelle.ids.append(avant.ids[ligne]);
        }
        visibles_.remplacer(cle, std::move(nouvelle), true);
    }
    visiblesSuivies = true;
    // The evaluation under way reads the new list too; the grid takes its rows, the window reads it.
    visiblesDuPassage = *visibles_.gardee();
    Q_EMIT visiblesRecalculees(visiblesDuPassage);
    Q_EMIT visiblesPerimees();
    return true;
}

void MemoListes::suivreLesRecords(const ChangementsDesRecords& changements)
{
    ProprietesChangees changees;
    for (auto it = changements.modifies.cbegin(); it != changements.modifies.cend(); ++it)
        if (it.key().type == &Photo::entite())
            changees |= it.value();
    if (changees.none())
        return;
    if (changees.test(size_t(Photo::Cle::etiquettes))) {
        etiquettesDeLaListe_.clear();
        listeDesEtiquettes = -1;
    }
    // A search within the previous one's photos misses those that the change made match.
    ++changementsDesPhotos;
    // A new pixel size: the aspects are read again for the next list, and a list under way, which
    // carries the former ones, is built again.
    const ProprietesChangees dimensions = proprietes({Photo::Cle::pixelWidth, Photo::Cle::pixelHeight});
    if ((changees & dimensions).any()) {
        oublierLesAspects();
        if (construction_)
            construction_->lus |= dimensions;
        preparerLesAspects();
    }
    // The kept search texts and counts are brought up to date before anyone is told.
    const ProprietesChangees lusParLaRecherche
        = porteeDesTextes ? proprietesDeLaRecherche(*porteeDesTextes) : ProprietesChangees();
    const bool pourLesStats = stats_.juste() && (changees & proprietesDesStatistiques()).any();
    if (pourLesStats || (changees & lusParLaRecherche).any() || (changees & proprietesDuTri(TriGrille::nom)).any())
        suivreLesPhotos(changements, lusParLaRecherche, pourLesStats);
    if ((changees & lusParLesVisibles).any())
        perimerLesVisibles();
    perimerLaConstruction(changees);
    if (tags_.juste() && (changees & proprietesDesTags()).any()) {
        // Each changed photo's former tags come out and its new ones go in.
        ModelContext& contexte = biblio.container().mainContext();
        tags_.ajuster([&](QHash<QString, qint64>& comptes) {
            for (auto it = changements.modifies.cbegin(); it != changements.modifies.cend(); ++it) {
                if (it.key().type != &Photo::entite() || (it.value() & proprietesDesTags()).none())
                    continue;
                const auto record = contexte.model(it.key());
                const auto tags
                    = record ? tagsDesPhotos.find(static_cast<const Photo*>(record.get())) : tagsDesPhotos.end();
                if (tags == tagsDesPhotos.end())
                    continue;
                compterLesTags(comptes, *tags, -1);
                *tags = static_cast<const Photo*>(record.get())->etiquettes();
                compterLesTags(comptes, *tags, 1);
            }
        });
        Q_EMIT tagsPerimes();
    }
}

void MemoListes::suivreLesPhotos(
    const ChangementsDesRecords& changements, const ProprietesChangees& lusParLaRecherche, bool pourLesStats)
{
    // The records changed, as the main context holds them.
    ModelContext& contexte = biblio.container().mainContext();
    QList<std::pair<std::shared_ptr<ModelRecord>, ProprietesChangees>> records;
    for (auto it = changements.modifies.cbegin(); it != changements.modifies.cend(); ++it)
        if (it.key().type == &Photo::entite())
            if (auto record = contexte.model(it.key()))
                records.append({std::move(record), it.value()});
    const ProprietesChangees nom = proprietesDuTri(TriGrille::nom);
    for (const auto& [record, proprietes] : std::as_const(records)) {
        if ((proprietes & lusParLaRecherche).any()) {
            textesCherches.remove(static_cast<const Photo*>(record.get()));
            oublierLesTextesParPosition();
        }
        if ((proprietes & nom).any()) {
            clesDesNoms.remove(static_cast<const Photo*>(record.get()));
            oublierLesRangs();
        }
    }
    if (pourLesStats) {
        stats_.ajuster([&](LibraryStats& stats) {
            for (const auto& [record, proprietes] : std::as_const(records)) {
                if ((proprietes & proprietesDesStatistiques()).none())
                    continue;
                const auto photo = std::static_pointer_cast<Photo>(record);
                const auto part = parts.find(photo.get());
                if (part == parts.end())
                    continue;
                part->appliquer(stats, -1);
                *part = PartDesStatistiques::de(photo);
                part->appliquer(stats, 1);
            }
        });
        Q_EMIT statistiquesPerimees();
    }
}
