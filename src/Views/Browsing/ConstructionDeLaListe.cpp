// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/ConstructionDeLaListe.h"

#include "Library/Photos/EntretienDeLaListe.h"
#include "Models/Texte/ComparaisonDeTextes.h"
#include "Models/Texte/MotifCompose.h"
#include "Views/Browsing/JustifiedRows.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

QList<qsizetype> positionsFiltrees(const QList<std::shared_ptr<Photo>>& toutes, const LibraryFilter& filtre,
    const QHash<const Photo*, PartDesStatistiques>& parts, const QHash<const Photo*, QStringList>& etiquettes)
{
    const TestDeFiltre passe(filtre);
    QList<qsizetype> positions;
    positions.reserve(toutes.size());
    for (qsizetype i = 0; i < toutes.size(); ++i) {
        const Photo* photo = toutes[i].get();
        const auto part = parts.constFind(photo);
        const auto tags = etiquettes.constFind(photo);
        if (part != parts.cend() && tags != etiquettes.cend() && passe(*part, *tags))
            positions.append(i);
    }
    return positions;
}

QList<qsizetype> selonLesRangs(const QList<qsizetype>& positions, const QList<qint32>& rangs, bool croissant)
{
    const auto rang = [&](qsizetype position) {
        return croissant ? qsizetype(rangs[position]) : rangs.size() - 1 - rangs[position];
    };
    QList<qsizetype> triees;
    // A counting sort when the positions are many.
    if (positions.size() < rangs.size() / 16) {
        triees = positions;
        std::stable_sort(triees.begin(), triees.end(), [&](qsizetype a, qsizetype b) { return rang(a) < rang(b); });
        return triees;
    }
    std::vector<qsizetype> debuts(std::size_t(rangs.size()) + 1, 0);
    for (const qsizetype position : positions)
        ++debuts[rang(position) + 1];
    std::partial_sum(debuts.begin(), debuts.end(), debuts.begin());
    triees.resize(positions.size());
    for (const qsizetype position : positions)
        triees[debuts[rang(position)]++] = position;
    return triees;
}

QList<qsizetype> selonLOrdre(const QList<qsizetype>& triees, const QList<QUuid>& ids, const QList<QUuid>& ordre)
{
    QHash<QUuid, qsizetype> places;
    places.reserve(ordre.size());
    // Backwards, so that an identifier listed twice keeps its first place.
    for (qsizetype i = ordre.size() - 1; i >= 0; --i)
        places.insert(ordre[i], i);
    constexpr qsizetype absente = std::numeric_limits<qsizetype>::max();
    QList<qsizetype> rangs(triees.size());
    for (qsizetype i = 0; i < triees.size(); ++i)
        rangs[i] = places.value(ids[triees[i]], absente);
    QList<qsizetype> numeros(triees.size());
    std::iota(numeros.begin(), numeros.end(), 0);
    std::stable_sort(numeros.begin(), numeros.end(), [&](qsizetype a, qsizetype b) { return rangs[a] < rangs[b]; });
    QList<qsizetype> resultat;
    resultat.reserve(triees.size());
    for (const qsizetype numero : std::as_const(numeros))
        resultat.append(triees[numero]);
    return resultat;
}

QList<std::shared_ptr<Photo>> auxPositions(
    const QList<std::shared_ptr<Photo>>& toutes, const QList<qsizetype>& positions)
{
    QList<std::shared_ptr<Photo>> photos;
    photos.reserve(positions.size());
    for (const qsizetype position : positions)
        photos.append(toutes[position]);
    return photos;
}

ListeAffichee ConstructionDeLaListe::construire(const std::stop_token& jeton, QList<qsizetype>* trouvees) const
{
    QList<qsizetype> choisies = retenues;
    if (filtre) {
        choisies = positionsFiltrees(toutes, *filtre, parts, etiquettes);
    } else if (toutesRetenues) {
        choisies.resize(toutes.size());
        std::iota(choisies.begin(), choisies.end(), 0);
    }
    QList<qsizetype> positions = choisies;
    if (!requete.isEmpty()) {
        positions.clear();
        const MotifCompose motif(requete);
        for (const qsizetype position : choisies)
            if (contientTexteCompose(textes[position], motif))
                positions.append(position);
        if (trouvees)
            *trouvees = positions;
    }
    if (!rangs.isEmpty())
        positions = selonLesRangs(positions, rangs, croissant);
    if (ordre)
        positions = selonLOrdre(positions, ids, *ordre);
    if (jeton.stop_requested())
        return {};
    ListeAffichee liste;
    // With room for the next saves' photos at either end (they come first, or last when the oldest
    // come first): the first save edits the list in place, as the next ones do.
    const qsizetype marge = EntretienDeLaListe::avecMarge(positions.size()) - positions.size();
    liste.photos.reserve(positions.size() + 2 * marge);
    liste.ids.reserve(positions.size() + 2 * marge);
    liste.photos.resize(marge);
    liste.ids.resize(marge);
    for (const qsizetype position : std::as_const(positions)) {
        liste.photos.append(toutes[position]);
        liste.ids.append(ids[position]);
    }
    // Taken off the front, the first places stay free for photos put before the others.
    liste.photos.remove(0, marge);
    liste.ids.remove(0, marge);
    if (collantes.isEmpty()) {
        if (aspects.size() == toutes.size()) {
            liste.aspects.reserve(positions.size());
            liste.photosDesAspects.reserve(positions.size());
            for (qsizetype i = 0; i < positions.size(); ++i) {
                liste.aspects.append(aspects[positions[i]]);
                liste.photosDesAspects.append(std::as_const(liste.photos)[i].get());
            }
            liste.generationDesAspects = generationDesAspects;
            liste.aspectsParPosition = aspects;
            liste.placeDesLignes = JustifiedRows::placeDesLignes(positions.size());
        }
        liste.positions = std::move(positions);
        liste.bibliotheque = toutes;
        return liste;
    }
    QList<Collante> aPlacer = collantes;
    std::stable_sort(
        aPlacer.begin(), aPlacer.end(), [](const auto& a, const auto& b) { return a.position < b.position; });
    for (const auto& collante : std::as_const(aPlacer)) {
        const qsizetype place = std::min(collante.position, liste.photos.size());
        liste.photos.insert(place, collante.photo);
        liste.ids.insert(place, collante.id);
    }
    return liste;
}
