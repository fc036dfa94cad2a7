// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/MemoListes.h"

#include "Library/Photos/Bibliotheque.h"
#include "Models/Records/Photo.h"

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

void MemoListes::noterToutesLesPhotos(const QSet<QUuid>& toutes, const QList<QUuid>& ids)
{
    const ListeAffichee& liste = visiblesDuPassage;
    if (ids.isEmpty() || !liste.ids.isSharedWith(ids) || liste.photos.size() != ids.size()
        || toutes.size() != ids.size())
        return;
    selectionComplete = toutes;
    selectionCompleteVersion = visibles_.version();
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
