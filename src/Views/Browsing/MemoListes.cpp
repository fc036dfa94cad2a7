// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/MemoListes.h"

#include "Library/Photos/Bibliotheque.h"
#include "Models/Records/Photo.h"
#include "Views/Browsing/ProprietesLues.h"
#include "platform/Observation/FluxDeChangements.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/FileSerie.h"
#include "platform/Threads/TachePrincipale.h"

#include <QScopeGuard>

ProprietesChangees MemoListes::lusPar(const CleDesVisibles& cle)
{
    ProprietesChangees lus = cle.filtre.proprietesLues() | proprietesDuTri(cle.tri);
    if (!cle.recherche.isEmpty())
        lus |= proprietesDeLaRecherche(cle.portee);
    return lus;
}

MemoListes::MemoListes(Bibliotheque& bibliotheque, QObject* parent)
    : QObject(parent), biblio(bibliotheque), biblioDeLaPreparation(&bibliotheque)
{
    connect(&biblio, &Bibliotheque::listeChangee, this, &MemoListes::suivreLaListe);
    connect(&biblio.container().mainContext().changements(), &FluxDeChangements::recordsChanges, this,
        &MemoListes::suivreLesRecords);
    cleDePreparation = biblio.ajouterUnePreparation(&MemoListes::preparerUnePartie, &MemoListes::reunirLesParties);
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
        if (!desPremieres_)
            noterUneListeEntiere();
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

void MemoListes::perimerLesVisibles()
{
    visiblesSuivies = false;
    if (!visibles_.juste())
        return;
    visibles_.invalider();
    Q_EMIT visiblesPerimees();
}
