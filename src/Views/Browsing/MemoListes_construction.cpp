// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/MemoListes.h"

#include "Library/Photos/Bibliotheque.h"
#include "Models/Records/Photo.h"
#include "Models/Texte/ComparaisonDeTextes.h"
#include "Views/Browsing/ConstructionDeLaListe.h"
#include "Views/Browsing/JustifiedRows.h"
#include "platform/Threads/FileSerie.h"
#include "platform/Threads/TachePrincipale.h"

#include <QCoro/QCoroFuture>

#include <algorithm>
#include <unordered_set>

void MemoListes::lacherDesPhotos(QList<std::shared_ptr<Photo>> photos)
{
    ListeAffichee liste;
    liste.photos = std::move(photos);
    lacherLaListe(std::move(liste));
}

void MemoListes::lacherLaListe(ListeAffichee liste)
{
    // Held elsewhere or small: let go here.
    if (liste.photos.size() < std::min(constructionEnArrierePlanDes_, lacherHorsDuFilDes) || !liste.photos.isDetached())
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
        fileDesConstructions = std::make_unique<FileSerie>(QStringLiteral("pictavo.listes-visibles"),
            listeEntiereFaite ? PrioriteDuFil::resultatAttendu : PrioriteDuFil::Gentillesse{0});
    return *fileDesConstructions;
}

void MemoListes::noterUneListeEntiere()
{
    if (listeEntiereFaite)
        return;
    listeEntiereFaite = true;
    if (fileDesConstructions)
        fileDesConstructions->donnerLaGentillesse(PrioriteDuFil::resultatAttendu);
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
    bool entiere = false;
    lireSansSuivre([&] { entiere = biblio.estLue(); });
    construction_.emplace();
    construction_->cle = cle;
    construction_->lus = lusPar(cle);
    if (!aConstruire->requete.isEmpty())
        construction_->recherche = RechercheFaite{entrees.filtre(), entrees.porteeRecherche, aConstruire->requete,
            aConstruire->toutes, {}, changementsDesPhotos};
    construction_->tache = std::make_unique<TachePrincipale<void>>(
        [this, aConstruire, entiere, file = &fileDesListes()](std::stop_token jeton) -> QCoro::Task<void> {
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
            if (entiere)
                noterUneListeEntiere();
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
        // Every photo shown in the library's order (or by name), nothing read of them here: their
        // positions are made off the main thread too.
        const bool toutesHorsDuFil = horsDuFil && !base && entrees.filtre().cas == LibraryFilter::Cas::all
            && !recherche && entrees.selection.isEmpty() && triParPositions;
        if (filtreHorsDuFil) {
            construction.filtre = entrees.filtre();
            construction.parts = parts;
            construction.etiquettes = tagsDesPhotos;
        } else if (toutesHorsDuFil) {
            construction.toutesRetenues = true;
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

bool MemoListes::valeursDesFiltresSuivies(const QList<std::shared_ptr<Photo>>& toutes) const
{
    // Both tables hold the photos of the library's list alone: as many entries, one per photo.
    return stats_.juste() && tags_.juste() && parts.size() == toutes.size() && tagsDesPhotos.size() == toutes.size();
}
