// SPDX-License-Identifier: GPL-3.0-or-later
// The stored list of held batches and the operations on it.
#include "Runs/LotRetenu.h"

#include "Runs/TravauxEnCours.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

// What the stored value holds: the records that read, and the entries that do not, kept aside so
// that the next write stores them again.
struct ListeStockee {
    QList<LotRetenu> lisibles;
    QJsonArray illisibles;
};

ListeStockee lireLaListe(UserDefaults& defaults)
{
    // No stored value, bytes that are not JSON and JSON that is not an array all read as an empty
    // list.
    const auto octets = defaults.data(LotRetenu::cle());
    if (!octets)
        return {};
    QJsonParseError erreur{};
    const QJsonDocument document = QJsonDocument::fromJson(*octets, &erreur);
    if (erreur.error != QJsonParseError::NoError || !document.isArray())
        return {};
    ListeStockee liste;
    for (const QJsonValue& entree : document.array()) {
        // The entry itself is kept when it does not read, so the next write puts back the same
        // JSON value.
        if (auto lot = LotRetenu::depuisJSON(entree))
            liste.lisibles.append(std::move(*lot));
        else
            liste.illisibles.append(entree);
    }
    return liste;
}

void ecrireLaListe(const QList<LotRetenu>& lots, const QJsonArray& illisibles, UserDefaults& defaults)
{
    // The whole array is built before defaults is touched, so a record without a valid date leaves
    // the stored value as it was.
    QJsonArray tableau;
    for (const LotRetenu& lot : lots) {
        const auto objet = lot.versJSON();
        if (!objet)
            return; // the list as stored stays
        tableau.append(*objet);
    }
    // Unreadable entries go last: a stored list of X, A, B where X does not read is written back
    // as A, B, X.
    for (const QJsonValue& entree : illisibles)
        tableau.append(entree);
    if (tableau.isEmpty())
        defaults.remove(LotRetenu::cle());
    else
        defaults.set(LotRetenu::cle(), QJsonDocument(tableau).toJson(QJsonDocument::Compact));
}

QList<LotRetenu>::iterator premier(QList<LotRetenu>& lots, const QString& id)
{
    // The iterator points into the caller's list, so a change made through it alters that list
    // only; it must be written back to last, and adding or removing records may invalidate it.
    return std::find_if(lots.begin(), lots.end(), [&](const LotRetenu& lot) { return lot.id == id; });
}

// Runs `changer` on the first record with that id and writes the list; writes nothing when
// there is none.
template <class F>
void changerLePremier(const QString& id, UserDefaults& defaults, F changer)
{
    // Goes through tous, so a batch under the older key is migrated before the search and can be
    // found by its id.
    QList<LotRetenu> lots = LotRetenu::tous(defaults);
    const auto lot = premier(lots, id);
    if (lot == lots.end())
        return;
    changer(*lot);
    LotRetenu::enregistrerTous(lots, defaults);
}

} // namespace

QList<LotRetenu> LotRetenu::tous(UserDefaults& defaults)
{
    // The migration comes before the read, so its record is part of the result.
    migrerAncienneCle(defaults);
    return lireLaListe(defaults).lisibles;
}

void LotRetenu::enregistrerTous(const QList<LotRetenu>& lots, UserDefaults& defaults)
{
    // Reads the stored value again just for its unreadable entries, since callers hold only the
    // readable ones. The given list replaces all readable records: one left out of it is deleted.
    ecrireLaListe(lots, lireLaListe(defaults).illisibles, defaults);
}

void LotRetenu::migrerAncienneCle(UserDefaults& defaults)
{
    const auto ancien = defaults.string(ancienneCle());
    if (!ancien)
        return;
    // With the older key gone, later calls stop at the test above. The list is read with
    // lireLaListe because tous would call this method again.
    defaults.remove(ancienneCle());
    ListeStockee liste = lireLaListe(defaults);
    // An id already in the list gets no second record. The new one is open with nothing in flight,
    // and its empty account lets the recovery pass take it up whichever account is signed in.
    if (premier(liste.lisibles, *ancien) == liste.lisibles.end())
        liste.lisibles.append({*ancien, Sorte::analyse, QString(), QDateTime::currentDateTimeUtc(),
            QStringLiteral("anglais"), false, 20, false, {}});
    ecrireLaListe(liste.lisibles, liste.illisibles, defaults);
}

void LotRetenu::retenir(const LotRetenu& lot, UserDefaults& defaults)
{
    QList<LotRetenu> lots = tous(defaults);
    lots.removeIf([&](const LotRetenu& autre) { return autre.id == lot.id; });
    lots.append(lot);
    enregistrerTous(lots, defaults);
    // The recovery pass skips ids in this set, so it does not close a batch that a run is still
    // using.
    TravauxEnCours::lotsEnCours().insert(lot.id);
}

void LotRetenu::ajouterEnVol(const QUuid& photo, const QString& id, UserDefaults& defaults)
{
    changerLePremier(id, defaults, [&](LotRetenu& lot) {
        // A photo is noted once however often it is added, so the list holds no repeat from here.
        if (!lot.enVol.contains(photo))
            lot.enVol.append(photo);
    });
}

void LotRetenu::retirerEnVol(const QUuid& photo, const QString& id, UserDefaults& defaults)
{
    changerLePremier(id, defaults, [&](LotRetenu& lot) { lot.enVol.removeAll(photo); });
}

void LotRetenu::marquerFerme(const QString& id, UserDefaults& defaults)
{
    changerLePremier(id, defaults, [](LotRetenu& lot) { lot.ferme = true; });
}

std::optional<LotRetenu> LotRetenu::trouver(const QString& id, UserDefaults& defaults)
{
    QList<LotRetenu> lots = tous(defaults);
    const auto lot = premier(lots, id);
    return lot == lots.end() ? std::nullopt : std::optional(*lot);
}

void LotRetenu::liberer(const QString& id, UserDefaults& defaults)
{
    // The mark goes even when no record is found. A record still open, or with photos in flight,
    // stays stored, and without the mark the recovery pass can take it up.
    TravauxEnCours::lotsEnCours().remove(id);
    const auto lot = trouver(id, defaults);
    if (lot && lot->ferme && lot->enVol.isEmpty())
        oublier(id, defaults);
}

void LotRetenu::oublier(const QString& id, UserDefaults& defaults)
{
    QList<LotRetenu> lots = tous(defaults);
    lots.removeIf([&](const LotRetenu& lot) { return lot.id == id; });
    enregistrerTous(lots, defaults);
    TravauxEnCours::lotsEnCours().remove(id);
}
