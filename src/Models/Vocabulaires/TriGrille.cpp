// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Vocabulaires/TriGrille.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Texte/ComparaisonDeTextes.h"
#include "Models/Vocabulaires/DeplacementDeLignes.h"
#include "Models/Vocabulaires/PhotoStatus.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// What the sort reads of one photo, read once before sorting; names and labels as collation keys.
struct Cle {
    // Index of the photo in the list given to the sort; it is what ordreDeTri() returns once the
    // keys are in order.
    qsizetype place = 0;
    QCollatorSortKey nom;
    std::optional<QDateTime> date;
    int rang = 0;
    // Set for the format sort alone, as date is for prise and rang for etat. The name key is
    // filled for each sort that builds keys, since it also breaks ties.
    std::optional<QCollatorSortKey> texte;
};

Cle cleDe(const std::shared_ptr<Photo>& photo, qsizetype place, TriGrille tri, const CleDuNom& cleDuNom)
{
    // The name key comes from the caller's function, so a caller can supply keys it already holds.
    Cle cle{place, cleDuNom(photo), std::nullopt, 0, std::nullopt};
    switch (tri) {
    case TriGrille::prise: cle.date = photo->dateTaken(); break;
    case TriGrille::etat: cle.rang = rangDuStatut(photo->statusRaw()); break;
    case TriGrille::format: cle.texte = cleDeNomDeFichier(photo->formatLabel()); break;
    case TriGrille::importe:
    case TriGrille::nom: break;
    }
    return cle;
}

// Ties are broken by ascending name whatever the direction, so reversing a sort does not reverse
// the photos inside a group.
bool nomAvant(const Cle& a, const Cle& b)
{
    return a.nom.compare(b.nom) < 0;
}

bool avant(const Cle& a, const Cle& b, TriGrille tri, bool croissant)
{
    switch (tri) {
    case TriGrille::prise:
        // A dated photo goes before an undated one in both directions, so undated photos stay at
        // the end.
        if (a.date.has_value() != b.date.has_value())
            return a.date.has_value();
        // Two undated photos, or two with the same date, fall back to the name. This also ensures
        // both dates exist before the line below reads them.
        if (!a.date || *a.date == *b.date)
            return nomAvant(a, b);
        return croissant ? *a.date < *b.date : *a.date > *b.date;
    case TriGrille::nom: {
        const int ordre = a.nom.compare(b.nom);
        return croissant ? ordre < 0 : ordre > 0;
    }
    case TriGrille::etat:
        if (a.rang == b.rang)
            return nomAvant(a, b);
        return croissant ? a.rang < b.rang : a.rang > b.rang;
    case TriGrille::format: {
        // Both texts are present because cleDe() was given the same sort; comparing keys made for
        // another one would read an empty optional.
        const int ordre = a.texte->compare(*b.texte);
        if (ordre != 0)
            return croissant ? ordre < 0 : ordre > 0;
        return nomAvant(a, b);
    }
    case TriGrille::importe: return false;
    }
    return false;
}
} // namespace

QString rawValue(TriGrille tri)
{
    switch (tri) {
    case TriGrille::importe: return u"importe"_s;
    case TriGrille::prise: return u"prise"_s;
    case TriGrille::nom: return u"nom"_s;
    case TriGrille::etat: return u"etat"_s;
    case TriGrille::format: return u"format"_s;
    }
    Q_UNREACHABLE();
    return {};
}

QString libelle(TriGrille tri)
{
    switch (tri) {
    case TriGrille::importe: return traduire(u"Date d'import"_s);
    case TriGrille::prise: return traduire(u"Date de prise de vue"_s);
    case TriGrille::nom: return traduire(u"Nom"_s);
    case TriGrille::etat: return traduire(u"Avancement"_s);
    case TriGrille::format: return traduire(u"Format"_s);
    }
    Q_UNREACHABLE();
    return {};
}

QString libelleDOrdre(TriGrille tri, bool croissant)
{
    switch (tri) {
    case TriGrille::importe:
    case TriGrille::prise:
        return traduire(croissant ? u"Les plus anciennes d'abord"_s : u"Les plus récentes d'abord"_s);
    case TriGrille::nom:
    case TriGrille::format: return traduire(croissant ? u"De A à Z"_s : u"De Z à A"_s);
    case TriGrille::etat: return traduire(croissant ? u"À traiter d'abord"_s : u"Exportées d'abord"_s);
    }
    Q_UNREACHABLE();
    return {};
}

int rangDuStatut(const QString& statusRaw)
{
    // An unknown stored status ranks as aTraiter, that is 0. The rank is the enumerator's value,
    // so reordering PhotoStatus changes this sort.
    return int(depuisRawValue<PhotoStatus>(statusRaw).value_or(PhotoStatus::aTraiter));
}

QList<std::shared_ptr<Photo>> trier(const QList<std::shared_ptr<Photo>>& photos, bool croissant, TriGrille tri)
{
    return trier(photos, croissant, tri,
        [](const std::shared_ptr<Photo>& photo) { return cleDeNomDeFichier(photo->fileName()); });
}

QList<std::shared_ptr<Photo>> trier(
    const QList<std::shared_ptr<Photo>>& photos, bool croissant, TriGrille tri, const CleDuNom& cleDuNom)
{
    // The import sort reads no date: it takes the given list as newest first, so descending is the
    // list itself and ascending its reverse. No name key is computed.
    if (tri == TriGrille::importe) {
        if (!croissant)
            return photos;
        return QList<std::shared_ptr<Photo>>(photos.crbegin(), photos.crend());
    }
    QList<std::shared_ptr<Photo>> resultat;
    resultat.reserve(photos.size());
    for (const qsizetype place : ordreDeTri(photos, croissant, tri, cleDuNom))
        resultat.append(photos[place]);
    return resultat;
}

QList<qsizetype> ordreDeTri(
    const QList<std::shared_ptr<Photo>>& photos, bool croissant, TriGrille tri, const CleDuNom& cleDuNom)
{
    QList<qsizetype> places(photos.size());
    if (tri == TriGrille::importe) {
        // With three photos, ascending gives 2, 1, 0 and descending 0, 1, 2. This must agree with
        // the shortcut in trier().
        for (qsizetype i = 0; i < places.size(); ++i)
            places[i] = croissant ? places.size() - 1 - i : i;
        return places;
    }
    QList<Cle> cles;
    cles.reserve(photos.size());
    for (qsizetype i = 0; i < photos.size(); ++i)
        cles.append(cleDe(photos[i], i, tri, cleDuNom));
    // The sort is stable, so photos that tie on the name as well keep their order from the given
    // list. The keys are built beforehand, so no photo is read during comparisons.
    std::stable_sort(cles.begin(), cles.end(), [&](const Cle& a, const Cle& b) { return avant(a, b, tri, croissant); });
    for (qsizetype i = 0; i < cles.size(); ++i)
        places[i] = cles[i].place;
    return places;
}

std::optional<QList<QUuid>> ordreApresDeplacement(
    const QList<QUuid>& ordre, const QList<QUuid>& deplaces, const QUuid& cible, bool apres)
{
    // The move is worked out first and applied to the same order; when there is no move to make,
    // the caller gets none rather than an unchanged list.
    const auto deplacement = DeplacementDeLignes::de(ordre, deplaces, cible, apres);
    if (!deplacement)
        return std::nullopt;
    return deplacement->appliquer(ordre);
}
