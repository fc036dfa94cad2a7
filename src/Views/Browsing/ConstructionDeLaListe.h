// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Browsing/LibraryFilter.h"
#include "Views/Browsing/ListeAffichee.h"
#include "Views/Browsing/PartDesStatistiques.h"

#include <QHash>
#include <QStringList>

#include <optional>
#include <stop_token>

// A visible list once the main thread chose its photos (filter, any sort that reads the photos):
// their positions in the library's list, or the filter still to apply on what the main thread
// keeps of each photo, the search still to make in texts already read, the ranks that sort them (a
// sort by file name), the custom order and the kept-visible photos.
// construire() reads no record, so that a large library's list is built off the main thread;
// whoever holds this lets go of its photos on the main thread.
struct ConstructionDeLaListe {
    // A selected photo that left the list and stays in it at its former place.
    struct Collante {
        std::shared_ptr<Photo> photo;
        QUuid id;
        qsizetype position = 0;
    };

    // The library's list and the identifier of each of its photos, by position.
    QList<std::shared_ptr<Photo>> toutes;
    QList<QUuid> ids;
    // The positions in `toutes` of the photos shown, in their order unless `rangs` sorts them.
    QList<qsizetype> retenues;
    // When set, `retenues` is still to choose: the positions of `toutes` whose photo passes the
    // filter, tested on its share of the library counts (`parts`) and its tags (`etiquettes`), both
    // kept by the photo's address, which is all that is read of it. Each photo of `toutes` has both.
    std::optional<LibraryFilter> filtre;
    // When set (and no filter is), `retenues` is still to make: every position of `toutes`, in order.
    bool toutesRetenues = false;
    QHash<const Photo*, PartDesStatistiques> parts;
    QHash<const Photo*, QStringList> etiquettes;
    // When not empty, a search still to make: of the photos chosen, only those whose text in
    // `textes` (by position, each of those chosen read) holds `requete` (lowercased, in composed
    // form) are shown.
    QString requete;
    QList<QString> textes;
    // When not empty, the rank of each position of `toutes` (photos of equal rank keep their
    // order), ascending or descending.
    QList<qint32> rangs;
    bool croissant = true;
    // The user's own order, which goes over the sort.
    std::optional<QList<QUuid>> ordre;
    QList<Collante> collantes;
    // When one per position of `toutes`, the aspect ratio of each photo, read at
    // dimensionsGeneration `generationDesAspects`: the list built carries its photos' aspects.
    QList<double> aspects;
    int generationDesAspects = -1;

    // The list the grid shows; an empty one when `jeton` asks to stop before the end. `trouvees`,
    // when given, gets the positions the search found, in the library's order.
    [[nodiscard]] ListeAffichee construire(
        const std::stop_token& jeton = {}, QList<qsizetype>* trouvees = nullptr) const;
};

// The positions of `toutes` whose photo passes `filtre`, tested on the values kept by its address
// (a photo missing from either table does not pass).
[[nodiscard]] QList<qsizetype> positionsFiltrees(const QList<std::shared_ptr<Photo>>& toutes,
    const LibraryFilter& filtre, const QHash<const Photo*, PartDesStatistiques>& parts,
    const QHash<const Photo*, QStringList>& etiquettes);

// `positions` in the order of `rangs` (by position), ascending or descending; equal ranks keep
// their order.
[[nodiscard]] QList<qsizetype> selonLesRangs(
    const QList<qsizetype>& positions, const QList<qint32>& rangs, bool croissant);

// `triees` (positions in the library's list, whose identifiers `ids` gives by position) in the
// custom order: the photos `ordre` lists first, at their first listed place, then the others in
// their current order.
[[nodiscard]] QList<qsizetype> selonLOrdre(
    const QList<qsizetype>& triees, const QList<QUuid>& ids, const QList<QUuid>& ordre);

// The photos of `toutes` at `positions`, in that order.
[[nodiscard]] QList<std::shared_ptr<Photo>> auxPositions(
    const QList<std::shared_ptr<Photo>>& toutes, const QList<qsizetype>& positions);
