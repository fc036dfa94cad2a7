// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/Vocabulaire.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class Photo;
class QCollatorSortKey;

// The orders of the photo grid. The raw values are stored in user defaults ("triGrille").
enum class TriGrille : std::uint8_t { importe, prise, nom, etat, format };

template <>
struct Vocabulaire<TriGrille> {
    static constexpr std::array cas{
        TriGrille::importe, TriGrille::prise, TriGrille::nom, TriGrille::etat, TriGrille::format};
};

// "importe", "prise", "nom", "etat", "format".
[[nodiscard]] QString rawValue(TriGrille tri);
// "Date d'import", "Date de prise de vue"... translated at each call.
[[nodiscard]] QString libelle(TriGrille tri);
// The name of a direction of the order ("Les plus anciennes d'abord", "De A à Z"...), translated
// at each call.
[[nodiscard]] QString libelleDOrdre(TriGrille tri, bool croissant);

// The rank of a stored status in the progress order: aTraiter 0 ... erreur 5; a text that names
// no status ranks with aTraiter.
[[nodiscard]] int rangDuStatut(const QString& statusRaw);

// The photos in grid order. `photos` is the library list (newest import first, already filtered):
// importe returns it as it is when descending and reversed when ascending. The other orders read
// each photo once and compare file names as a file browser does (case ignored, numbers by value):
// - prise: by date of capture, photos without one last in both directions;
// - nom: by file name;
// - etat: by progress (see rangDuStatut);
// - format: by format label ("JPG", "RAW", "RAW+JPG"...);
// ties of prise, etat and format go by file name from A to Z whatever the direction.
[[nodiscard]] QList<std::shared_ptr<Photo>> trier(
    const QList<std::shared_ptr<Photo>>& photos, bool croissant, TriGrille tri);

// The key of a photo's file name in the order of file names (cleDeNomDeFichier of its fileName).
using CleDuNom = std::function<QCollatorSortKey(const std::shared_ptr<Photo>&)>;
// The same order, the file names' keys given by `cleDuNom`: a caller that sorts the same photos
// again and again keeps their keys rather than making them at each sort.
[[nodiscard]] QList<std::shared_ptr<Photo>> trier(
    const QList<std::shared_ptr<Photo>>& photos, bool croissant, TriGrille tri, const CleDuNom& cleDuNom);
// The same order as the places in `photos` of the photos sorted.
[[nodiscard]] QList<qsizetype> ordreDeTri(
    const QList<std::shared_ptr<Photo>>& photos, bool croissant, TriGrille tri, const CleDuNom& cleDuNom);

// The custom order after dropping the photos `deplaces` on the photo `cible` (before it, or after
// it when `apres`): the dragged photos, in their order in `ordre`, move together to that place.
// None when nothing changes: no dragged photo is in the order, the target is one of them or is
// not in the order, or the result is the order itself.
[[nodiscard]] std::optional<QList<QUuid>> ordreApresDeplacement(
    const QList<QUuid>& ordre, const QList<QUuid>& deplaces, const QUuid& cible, bool apres);
