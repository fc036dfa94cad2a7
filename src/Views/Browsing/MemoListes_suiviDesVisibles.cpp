// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/MemoListes.h"

#include "Library/Photos/Bibliotheque.h"
#include "Models/Records/Photo.h"

#include <algorithm>

namespace {

// How the kept visible list becomes the library's new list filtered: the places of the rows that
// leave it (in the kept list) and of those that come in (in the new list), with their photos.
struct EntreesEtSorties {
    QList<qsizetype> sorties;
    QList<qsizetype> entrees;
    QList<std::shared_ptr<Photo>> photosEntrees;
    QList<QUuid> idsEntrees;
};

// The rows in and out of `avant`, the visible list of `cle` (the library's list filtered, newest
// first or the reverse), when the library's list changes by `changement`; none when `avant` is not
// that list. The places are counted in the library's order.
std::optional<EntreesEtSorties> parcourirLeChangement(
    const CleDesVisibles& cle, const ListeAffichee& avant, const ChangementDeListe& changement)
{
    const QList<std::shared_ptr<Photo>>& apres = changement.photos;
    const QList<std::shared_ptr<Photo>>& parties = changement.parties;
    // The visible list is the library's filtered, newest first, or the reverse: walked in the
    // library's order, the kept photos come in the same order in both lists. The walk ends with the
    // library's changes: past them, the kept list goes on as it was.
    const qsizetype n = avant.photos.size();
    const auto visible = [&, croissant = cle.croissant](qsizetype j) -> qsizetype { return croissant ? n - 1 - j : j; };
    EntreesEtSorties es;
    QList<qsizetype>& sorties = es.sorties;
    QList<qsizetype>& entrees = es.entrees;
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
        // The next removed photo not passed yet (`parties` are in the library's order, as the kept
        // list is walked).
        qsizetype p = 0;
        // Whether `photo` is one of the removed photos before `borne` that are not passed yet: each
        // one met before it is not in the kept list (else it would have been met there first), and
        // after a miss none of them is, so that each removed photo is compared about once.
        const auto partie = [&](const Photo* photo, qsizetype borne) {
            for (qsizetype q = p; q < borne; ++q)
                if (parties[q].get() == photo) {
                    p = q + 1;
                    return true;
                }
            p = std::max(p, borne);
            return false;
        };
        // Removed photos come only in the kept list: those before `borne`.
        const auto passerLesSorties = [&](const Photo* jusquA, qsizetype borne) {
            while (j < n && avant.photos[visible(j)].get() != jusquA && partie(avant.photos[visible(j)].get(), borne))
                sorties.append(j++);
        };
        qsizetype i = 0;
        for (; i < apres.size(); ++i) {
            const std::shared_ptr<Photo>& photo = apres[i];
            if (k < inserees.size() && inserees[k] == i) {
                ++k;
                if (passe(*photo)) {
                    entrees.append(j - sorties.size() + entrees.size());
                    es.photosEntrees.append(photo);
                    es.idsEntrees.append(photo->identifier());
                }
                continue;
            }
            for (; r < retirees.size() && retirees[r] <= ancienne; ++r)
                ancienne += retirees[r] == ancienne;
            if (k == inserees.size() && r == retirees.size())
                break;
            ++ancienne;
            // Kept photos the filter leaves out are in neither list.
            passerLesSorties(photo.get(), r);
            if (j < n && avant.photos[visible(j)] == photo)
                ++j;
        }
        passerLesSorties(nullptr, parties.size());
        // A kept list that is not the library's filtered list (it cannot be, but a stale one would
        // be shown for good): computed again. Where the walk ended early, the next photo of each
        // list must be the same, unless the filter leaves the library's out.
        if (i < apres.size())
            suivie = j == n || avant.photos[visible(j)] == apres[i] || !passe(*apres[i]);
        else
            suivie = j == n && k == inserees.size();
    });
    if (!suivie)
        return std::nullopt;
    return es;
}

// The places of `es`, counted in the library's order over a list of `n` rows, counted as shown
// from the oldest (the other end), each list in its order again.
void compterDepuisLAutreBout(EntreesEtSorties& es, qsizetype n)
{
    const qsizetype m = n - es.sorties.size() + es.entrees.size();
    for (qsizetype& place : es.sorties)
        place = n - 1 - place;
    for (qsizetype& place : es.entrees)
        place = m - 1 - place;
    std::reverse(es.sorties.begin(), es.sorties.end());
    std::reverse(es.entrees.begin(), es.entrees.end());
    std::reverse(es.photosEntrees.begin(), es.photosEntrees.end());
    std::reverse(es.idsEntrees.begin(), es.idsEntrees.end());
}

// Whether `places` (ascending) is one run of rows, or none.
bool unePlage(const QList<qsizetype>& places)
{
    return places.isEmpty() || places.last() - places.first() + 1 == places.size();
}

// `avant` with the rows of `es` taken out and put in, made again in one pass.
ListeAffichee refaireLesVisibles(const ListeAffichee& avant, const EntreesEtSorties& es)
{
    ListeAffichee nouvelle;
    const qsizetype n = avant.photos.size();
    const qsizetype m = n - es.sorties.size() + es.entrees.size();
    nouvelle.photos.reserve(m);
    nouvelle.ids.reserve(m);
    qsizetype s = 0;
    qsizetype e = 0;
    for (qsizetype ligne = 0;; ++ligne) {
        for (; e < es.entrees.size() && es.entrees[e] == nouvelle.photos.size(); ++e) {
            nouvelle.photos.append(es.photosEntrees[e]);
            nouvelle.ids.append(es.idsEntrees[e]);
        }
        if (ligne == n)
            break;
        if (s < es.sorties.size() && es.sorties[s] == ligne) {
            ++s;
            continue;
        }
        nouvelle.photos.append(avant.photos[ligne]);
        nouvelle.ids.append(avant.ids[ligne]);
    }
    return nouvelle;
}

} // namespace

bool MemoListes::suivreLesVisibles(const ChangementDeListe& changement)
{
    if (changement.remplacee || !visibles_.juste() || !visibles_.cle())
        return false;
    const CleDesVisibles cle = *visibles_.cle();
    if (cle.tri != TriGrille::importe || !cle.recherche.isEmpty() || cle.ordrePerso || cle.tutoriel
        || !collantes_.isEmpty())
        return false;
    const ListeAffichee& avant = *visibles_.gardee();
    if (avant.photos.size() != avant.ids.size())
        return false;
    std::optional<EntreesEtSorties> es = parcourirLeChangement(cle, avant, changement);
    if (!es)
        return false;
    // As shown, from the oldest: places counted from the other end.
    if (cle.croissant)
        compterDepuisLAutreBout(*es, avant.photos.size());
    // The list the grid took (visibles()) is the kept one, as every evaluation leaves it.
    const bool gardeeAffichee = visiblesDuPassage.photos.isSharedWith(avant.photos);
    if (gardeeAffichee && es->sorties.isEmpty() != es->entrees.isEmpty() && unePlage(es->sorties)
        && unePlage(es->entrees)) {
        modifierLesVisiblesSurPlace(
            std::move(es->entrees), std::move(es->sorties), std::move(es->photosEntrees), std::move(es->idsEntrees));
    } else if (es->sorties.isEmpty() && es->entrees.isEmpty()) {
        // The same rows: the list stands for the library's new list.
        visibles_.ajuster([](ListeAffichee&) {}, true);
    } else {
        // Rows in and out in several places: the list made again in one pass.
        visibles_.remplacer(cle, refaireLesVisibles(avant, *es), true);
    }
    visiblesSuivies = true;
    // The evaluation under way reads the new list too; the grid takes its rows, the window reads it.
    visiblesDuPassage = *visibles_.gardee();
    Q_EMIT visiblesRecalculees(visiblesDuPassage);
    Q_EMIT visiblesPerimees();
    return true;
}

void MemoListes::modifierLesVisiblesSurPlace(QList<qsizetype> entrees, QList<qsizetype> sorties,
    QList<std::shared_ptr<Photo>> photosEntrees, QList<QUuid> idsEntrees)
{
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
}
