// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/RowLayoutCache.h"

#include "Library/Photos/EntretienDeLaListe.h"
#include "Models/Records/Photo.h"

#include <QHash>

#include <algorithm>
#include <iterator>
#include <utility>

const QList<JustifiedRows::Row>& RowLayoutCache::lookup(const QList<std::shared_ptr<Photo>>& photos, double largeur,
    double cible, const QList<qsizetype>& positions, const QList<std::shared_ptr<Photo>>& bibliotheque,
    const AspectsDonnes& donnes)
{
    const bool memesReglages = largeur == width && cible == targetHeight && generation == dimensionsGeneration;
    const qsizetype avant = keys.size();
    const qsizetype apres = photos.size();
    // The photos the two lists share at their start and at their end.
    const qsizetype plusCourte = std::min(avant, apres);
    qsizetype prefixe = 0;
    while (prefixe < plusCourte && std::as_const(keys)[prefixe] == photos[prefixe].get())
        ++prefixe;
    const bool avecPositions = positions.size() == apres && !bibliotheque.isEmpty();
    if (!avecPositions || !bibliotheque.isSharedWith(bibliothequeDesCles))
        oublierLesAspectsParPosition();
    if (avecPositions)
        prendreLesAspectsParPosition(donnes, bibliotheque);
    if (memesReglages && prefixe == avant && prefixe == apres) {
        if (lachees) {
            for (qsizetype r = 0; r < rows.size(); ++r)
                rows[r].photos = TrancheDePhotos(photos, debuts[r], taille(r));
            lachees = false;
        }
        // The same photos: their positions in this library list stand for a later change.
        positionsDesCles = avecPositions ? positions : QList<qsizetype>();
        bibliothequeDesCles = avecPositions ? bibliotheque : QList<std::shared_ptr<Photo>>();
        return rows;
    }
    qsizetype suffixe = 0;
    while (suffixe < plusCourte - prefixe && std::as_const(keys)[avant - 1 - suffixe] == photos[apres - 1 - suffixe].get())
        ++suffixe;

    if (!prendreLesAspects(photos, donnes))
        noterLesAspects(photos, prefixe, suffixe, positions, bibliotheque);
    positionsDesCles = avecPositions ? positions : QList<qsizetype>();
    bibliothequeDesCles = avecPositions ? bibliotheque : QList<std::shared_ptr<Photo>>();
    // More photos changed than kept (the whole list after the rows of the first screen): every row is
    // made again, in the room the list brought when it brought one, rather than the new rows made
    // in fresh memory and the row list grown around them.
    const bool presqueTout = apres - prefixe - suffixe > prefixe + suffixe;
    const bool dansLaPlace = presqueTout && donnes.placeDesLignes && donnes.placeDesLignes->capacity() > 0;
    if (memesReglages && !rows.isEmpty() && prefixe < apres && !dansLaPlace)
        refaireEntre(photos, prefixe, apres - suffixe, apres - avant);
    else
        refaireTout(photos, largeur, cible,
            dansLaPlace ? std::exchange(*donnes.placeDesLignes, {}) : QList<JustifiedRows::Row>());
    lachees = false;
    return rows;
}

void RowLayoutCache::lacherLesPositions()
{
    // The aspects by position made first from them, when not yet: they give the former photos'
    // aspects after the move.
    if (generationDesAspects == dimensionsGeneration && aspectsParPosition.size() != bibliothequeDesCles.size())
        faireLesAspectsParPosition();
    positionsDesCles = {};
}

void RowLayoutCache::lacher()
{
    if (lachees || rows.isEmpty())
        return;
    finDesLignes = debuts.last() + rows.last().photos.size();
    for (auto& ligne : rows)
        ligne.photos = {};
    lachees = true;
}

qsizetype RowLayoutCache::taille(qsizetype r) const
{
    if (!lachees)
        return rows[r].photos.size();
    return (r + 1 < debuts.size() ? debuts[r + 1] : finDesLignes) - debuts[r];
}

bool RowLayoutCache::prendreLesAspects(const QList<std::shared_ptr<Photo>>& photos, const AspectsDonnes& donnes)
{
    const qsizetype n = photos.size();
    if (donnes.generation != dimensionsGeneration || donnes.aspects.size() != n || donnes.photos.size() != n)
        return false;
    for (qsizetype i = 0; i < n; ++i)
        if (photos[i].get() != donnes.photos[i])
            return false;
    keys = donnes.photos;
    aspects = donnes.aspects;
    generationDesAspects = dimensionsGeneration;
    return true;
}

void RowLayoutCache::prendreLesAspectsParPosition(
    const AspectsDonnes& donnes, const QList<std::shared_ptr<Photo>>& bibliotheque)
{
    if (aspectsParPosition.size() != bibliotheque.size() && donnes.generation == dimensionsGeneration
        && donnes.parPosition.size() == bibliotheque.size())
        aspectsParPosition = donnes.parPosition;
}

bool RowLayoutCache::aspectsParPositions(const QList<std::shared_ptr<Photo>>& photos, qsizetype prefixe,
    qsizetype limite, const QList<qsizetype>& positions, const QList<std::shared_ptr<Photo>>& bibliotheque,
    QList<double>& resultat)
{
    if (positions.size() != photos.size() || bibliotheque.isEmpty() || !bibliotheque.isSharedWith(bibliothequeDesCles))
        return false;
    if (aspectsParPosition.size() != bibliotheque.size() && !faireLesAspectsParPosition())
        return false;
    resultat.clear();
    resultat.reserve(limite - prefixe);
    for (qsizetype i = prefixe; i < limite; ++i) {
        const Photo* photo = photos[i].get();
        if (!nommee(positions[i], photo)) {
            resultat.append(photo->aspectRatio());
            continue;
        }
        // Read without a copy of a table shared with the list that came.
        double connu = std::as_const(aspectsParPosition)[positions[i]];
        if (connu <= 0) {
            connu = photo->aspectRatio();
            aspectsParPosition[positions[i]] = connu;
        }
        resultat.append(connu);
    }
    return true;
}

bool RowLayoutCache::nommee(qsizetype position, const Photo* photo) const
{
    return position >= 0 && position < bibliothequeDesCles.size() && bibliothequeDesCles[position].get() == photo;
}

bool RowLayoutCache::faireLesAspectsParPosition()
{
    if (positionsDesCles.size() != keys.size() || bibliothequeDesCles.isEmpty())
        return false;
    // Made once for this library list from the former photos (0 where unknown: an aspect is never
    // below 0.2), then kept with the aspects read since.
    aspectsParPosition = QList<double>(bibliothequeDesCles.size(), 0.0);
    for (qsizetype i = 0; i < keys.size(); ++i)
        if (nommee(std::as_const(positionsDesCles)[i], std::as_const(keys)[i]))
            aspectsParPosition[positionsDesCles[i]] = std::as_const(aspects)[i];
    return true;
}

void RowLayoutCache::noterLesAspects(const QList<std::shared_ptr<Photo>>& photos, qsizetype prefixe, qsizetype suffixe,
    const QList<qsizetype>& positions, const QList<std::shared_ptr<Photo>>& bibliotheque)
{
    const qsizetype avant = keys.size();
    const qsizetype apres = photos.size();
    if (generationDesAspects != dimensionsGeneration) {
        // Every aspect read again.
        keys.clear();
        aspects.clear();
        keys.reserve(apres);
        aspects.reserve(apres);
        for (const auto& photo : photos) {
            keys.append(photo.get());
            aspects.append(photo->aspectRatio());
        }
        generationDesAspects = dimensionsGeneration;
        oublierLesAspectsParPosition();
        return;
    }
    // The photos between the shared start and end: those already known keep their aspect (a
    // reorder reads none), the others are read. Made in the room of the former ones: a reorder of
    // half the photos needs as much as the last.
    QList<const Photo*> milieu = std::exchange(milieuEnAttente, {});
    QList<double> aspectsDuMilieu = std::exchange(aspectsDuMilieuEnAttente, {});
    milieu.clear();
    aspectsDuMilieu.clear();
    milieu.reserve(apres - suffixe - prefixe);
    for (qsizetype i = prefixe; i < apres - suffixe; ++i)
        milieu.append(photos[i].get());
    if (!aspectsParPositions(photos, prefixe, apres - suffixe, positions, bibliotheque, aspectsDuMilieu)) {
        QHash<const Photo*, double> connus;
        connus.reserve(avant - suffixe - prefixe);
        for (qsizetype i = prefixe; i < avant - suffixe; ++i)
            connus.insert(std::as_const(keys)[i], std::as_const(aspects)[i]);
        aspectsDuMilieu.reserve(milieu.size());
        for (const Photo* photo : std::as_const(milieu)) {
            const auto connu = connus.constFind(photo);
            aspectsDuMilieu.append(connu != connus.cend() ? *connu : photo->aspectRatio());
        }
    }
    const auto remplacer = [&](auto& liste, const auto& nouveaux, InsertionEnTete::Place& devant) {
        if (avant == apres) {
            std::copy(nouveaux.cbegin(), nouveaux.cend(), liste.begin() + prefixe);
            return;
        }
        if (liste.isDetached() && liste.capacity() >= apres) {
            liste.remove(prefixe, avant - suffixe - prefixe);
            InsertionEnTete::inserer(liste, prefixe, nouveaux.size(), {}, devant);
            std::copy(nouveaux.cbegin(), nouveaux.cend(), liste.begin() + prefixe);
            return;
        }
        // Shared with the list the grid took, or full: made again in one pass, with room for the
        // next photos a save brings.
        std::remove_cvref_t<decltype(liste)> refaite;
        refaite.reserve(EntretienDeLaListe::avecMarge(apres));
        const auto ancienne = std::as_const(liste).cbegin();
        std::copy(ancienne, ancienne + prefixe, std::back_inserter(refaite));
        std::copy(nouveaux.cbegin(), nouveaux.cend(), std::back_inserter(refaite));
        std::copy(ancienne + (avant - suffixe), std::as_const(liste).cend(), std::back_inserter(refaite));
        liste = std::move(refaite);
    };
    remplacer(keys, milieu, devantLesCles);
    remplacer(aspects, aspectsDuMilieu, devantLesAspects);
    milieuEnAttente = std::move(milieu);
    aspectsDuMilieuEnAttente = std::move(aspectsDuMilieu);
}

void RowLayoutCache::refaireTout(
    const QList<std::shared_ptr<Photo>>& photos, double largeur, double cible, QList<JustifiedRows::Row> place)
{
    width = largeur;
    targetHeight = cible;
    generation = dimensionsGeneration;
    rows = JustifiedRows::layoutDepuis(
        photos, aspects, 0, largeur, cible, espacement, retrait, std::nullopt, {}, std::move(place))
               .rows;
    noterLesDebuts();
}

void RowLayoutCache::refaireEntre(
    const QList<std::shared_ptr<Photo>>& photos, qsizetype premiere, qsizetype limite, qsizetype decalage)
{
    // From the row that holds the first changed photo, up to a row start past the changes where a
    // former row started on the same photo (not the last row, whose height follows the one above).
    const qsizetype depart = std::upper_bound(debuts.cbegin(), debuts.cend(), premiere) - debuts.cbegin() - 1;
    const qsizetype debutDuDepart = debuts[depart];
    qsizetype reprise = -1;
    const auto arreter = [&](qsizetype i) {
        if (i < limite)
            return false;
        const auto trouve = std::lower_bound(debuts.cbegin(), debuts.cend(), i - decalage);
        if (trouve == debuts.cend() || *trouve != i - decalage || trouve == debuts.cend() - 1)
            return false;
        reprise = trouve - debuts.cbegin();
        return true;
    };
    auto suite = JustifiedRows::layoutDepuis(photos, aspects, debutDuDepart, width, targetHeight, espacement, retrait,
        depart > 0 ? std::optional(rows[depart - 1].height) : std::nullopt, arreter, std::move(lignesEnAttente));
    // Every row made again (a new order): the new rows are the layout as it stands.
    if (depart == 0 && reprise < 0) {
        lignesEnAttente = std::exchange(rows, std::move(suite.rows));
        lignesEnAttente.clear();
        noterLesDebuts();
        return;
    }
    // The rows kept take their photos from the new list, at the same places before the changes and
    // `decalage` further after them, so that no former list stays held by a row. They stay where
    // they are: the new rows take the places of those they replace, and a list of 20,000 rows is
    // neither copied nor made again.
    const qsizetype fin = reprise < 0 ? rows.size() : reprise;
    for (qsizetype r = 0; r < depart; ++r)
        rows[r].photos = TrancheDePhotos(photos, debuts[r], taille(r));
    // In order: the size of a row let go of its photos is read from the next row's start.
    for (qsizetype r = fin; r < rows.size(); ++r) {
        rows[r].photos = TrancheDePhotos(photos, debuts[r] + decalage, taille(r));
        debuts[r] += decalage;
    }
    const qsizetype nouvelles = suite.rows.size();
    const qsizetype remplacees = fin - depart;
    if (nouvelles > remplacees) {
        InsertionEnTete::inserer(rows, fin, nouvelles - remplacees, JustifiedRows::Row{}, devantLesLignes);
        InsertionEnTete::inserer<qsizetype>(debuts, fin, nouvelles - remplacees, 0, devantLesDebuts);
    } else if (nouvelles < remplacees) {
        rows.remove(depart + nouvelles, remplacees - nouvelles);
        debuts.remove(depart + nouvelles, remplacees - nouvelles);
    }
    qsizetype debut = debutDuDepart;
    for (qsizetype k = 0; k < nouvelles; ++k) {
        debuts[depart + k] = debut;
        debut += suite.rows[k].photos.size();
        rows[depart + k] = std::move(suite.rows[k]);
    }
    suite.rows.clear();
    lignesEnAttente = std::move(suite.rows);
    Q_ASSERT(depart + nouvelles == rows.size() || debuts[depart + nouvelles] == debut);
}

void RowLayoutCache::noterLesDebuts()
{
    debuts.clear();
    debuts.reserve(rows.size());
    qsizetype debut = 0;
    for (const auto& ligne : std::as_const(rows)) {
        debuts.append(debut);
        debut += ligne.photos.size();
    }
}
