// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/ModeleDeLaGrille.h"

#include "Library/ModeleDesPhotos.h"
#include "Library/Photos/Bibliotheque.h"
#include "Models/Records/Photo.h"
#include "Views/Browsing/FiltreDAdresses.h"
#include "Views/Browsing/MemoListes.h"
#include "platform/Observation/FluxDeChangements.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Flags, for each element of `suite`, whether it belongs to one longest increasing subsequence:
// the elements that can stay where they are while the others move.
QList<bool> plusLongueSuiteCroissante(const QList<qsizetype>& suite)
{
    const qsizetype n = suite.size();
    QList<qsizetype> finales; // index in `suite` of the smallest end of a run of each length
    QList<qsizetype> precedent(n, -1);
    for (qsizetype i = 0; i < n; ++i) {
        const auto place = std::lower_bound(finales.begin(), finales.end(), suite[i],
            [&](qsizetype indice, qsizetype valeur) { return suite[indice] < valeur; });
        const qsizetype longueur = place - finales.begin();
        if (longueur > 0)
            precedent[i] = finales[longueur - 1];
        if (place == finales.end())
            finales.append(i);
        else
            *place = i;
    }
    QList<bool> dedans(n, false);
    for (qsizetype i = finales.isEmpty() ? -1 : finales.last(); i >= 0; i = precedent[i])
        dedans[i] = true;
    return dedans;
}

// Whether `courte` is `longue` with some of its elements taken out, the others in the same order;
// if so, `enPlus` gets the positions in `longue` of those taken out, ascending. With distinct
// elements, the first match of each element of `courte` is the only one.
bool sousSuite(const QList<QUuid>& courte, const QList<QUuid>& longue, QList<qsizetype>& enPlus)
{
    enPlus.clear();
    qsizetype i = 0;
    for (qsizetype j = 0; j < longue.size(); ++j) {
        if (i < courte.size() && courte[i] == longue[j])
            ++i;
        else
            enPlus.append(j);
        // More left to match than left to read: no.
        if (courte.size() - i > longue.size() - j - 1)
            return false;
    }
    return i == courte.size();
}

// The length of a longest increasing subsequence of `suite`.
qsizetype longueurDeLaPlusLongueSuiteCroissante(const QList<qsizetype>& suite)
{
    std::vector<qsizetype> finales; // the smallest end of a run of each length
    for (const qsizetype valeur : suite) {
        const auto place = std::lower_bound(finales.begin(), finales.end(), valeur);
        if (place == finales.end())
            finales.push_back(valeur);
        else
            *place = valeur;
    }
    return qsizetype(finales.size());
}

qsizetype plages(const QList<qsizetype>& rangs)
{
    qsizetype nombre = 0;
    for (qsizetype k = 0; k < rangs.size(); ++k)
        if (k == 0 || rangs[k] != rangs[k - 1] + 1)
            ++nombre;
    return nombre;
}

// Whether a list of `avant` rows that becomes one of `apres` rows, losing the rows `retirees`,
// gaining the rows `inserees` and moving `deplacees` rows, is shown afresh rather than told row by row.
bool tropDeChangements(qsizetype avant, qsizetype apres, const QList<qsizetype>& retirees,
    const QList<qsizetype>& inserees, qsizetype deplacees)
{
    const qsizetype changees = retirees.size() + inserees.size() + deplacees;
    return 2 * changees > std::max(avant, apres) || deplacees > ModeleDeLaGrille::deplacementsAuPlus
        || plages(retirees) + plages(inserees) > ModeleDeLaGrille::plagesAuPlus;
}

// The same question answered by the lengths alone: the rows gained or lost, at least the difference
// of the lengths, are already more than tropDeChangements() lets be told one by one (a filter that
// keeps one photo in six, cleared). False when the lengths cannot tell.
bool tropDeChangementsSelonLeNombre(qsizetype avant, qsizetype apres)
{
    return 2 * std::abs(apres - avant) > std::max(avant, apres);
}

// The same question for two lists taken from the same library list, answered by their positions in
// it (no identifier hashed): a new order of many photos is known at once to be shown afresh. False
// when the lists do not say their positions, or when the answer is no.
bool tropDeChangementsSelonLesPositions(const ListeAffichee& avant, const ListeAffichee& apres)
{
    if (avant.positions.size() != avant.photos.size() || apres.positions.size() != apres.photos.size()
        || !avant.bibliotheque.isSharedWith(apres.bibliotheque))
        return false;
    const qsizetype taille = avant.bibliotheque.size();
    std::vector<qsizetype> placesApres(std::size_t(taille), -1);
    for (qsizetype j = 0; j < apres.positions.size(); ++j) {
        const qsizetype position = apres.positions[j];
        if (position < 0 || position >= taille || placesApres[position] >= 0)
            return false;
        placesApres[position] = j;
    }
    std::vector<bool> avantLa(std::size_t(taille), false);
    QList<qsizetype> retirees;
    QList<qsizetype> destinations;
    destinations.reserve(avant.positions.size());
    // Each place where the new places go down holds a pair of rows of which one at least moves, and
    // one pair in two at least shares no row with another: past twice the moves announced one by
    // one, the list is shown afresh without looking for the rows that stay (a new order of many),
    // as soon as the walk has met that many.
    qsizetype descentes = 0;
    qsizetype plagesRetirees = 0;
    const qsizetype plusGrande = std::max(avant.photos.size(), apres.photos.size());
    for (qsizetype i = 0; i < avant.positions.size(); ++i) {
        const qsizetype position = avant.positions[i];
        if (position < 0 || position >= taille || avantLa[position])
            return false;
        avantLa[position] = true;
        if (placesApres[position] < 0) {
            // Past as many runs of rows out, or rows out, as a list shown afresh has, the walk
            // stops: the answer is known (a search that keeps some photos of every screen).
            if (retirees.isEmpty() || std::as_const(retirees).last() != i - 1)
                ++plagesRetirees;
            retirees.append(i);
            if (plagesRetirees > ModeleDeLaGrille::plagesAuPlus || 2 * retirees.size() > plusGrande)
                return true;
            continue;
        }
        if (!destinations.isEmpty() && placesApres[position] < std::as_const(destinations).last()
            && (++descentes + 1) / 2 > ModeleDeLaGrille::deplacementsAuPlus)
            return true;
        destinations.append(placesApres[position]);
    }
    QList<qsizetype> inserees;
    for (qsizetype j = 0; j < apres.positions.size(); ++j)
        if (!avantLa[apres.positions[j]])
            inserees.append(j);
    const qsizetype deplacees = destinations.size() - longueurDeLaPlusLongueSuiteCroissante(destinations);
    return tropDeChangements(avant.photos.size(), apres.photos.size(), retirees, inserees, deplacees);
}

} // namespace

ModeleDeLaGrille::ModeleDeLaGrille(MemoListes& m, QObject* parent)
    : QAbstractListModel(parent), memo(m), lignes(m.visibles())
{
    connect(&memo, &MemoListes::visiblesVontChanger, this, &ModeleDeLaGrille::preparer);
    connect(&memo, &MemoListes::visiblesRecalculees, this, &ModeleDeLaGrille::afficher);
    connect(&memo, &MemoListes::visiblesVontBouger, this, &ModeleDeLaGrille::preparerLeDeplacement);
    connect(&memo, &MemoListes::visiblesDeplacees, this, &ModeleDeLaGrille::deplacer);
    connect(&memo.bibliotheque().container().mainContext().changements(), &FluxDeChangements::recordsChanges, this,
        &ModeleDeLaGrille::suivreLesRecords);
}

ModeleDeLaGrille::~ModeleDeLaGrille() = default;

void ModeleDeLaGrille::lacherDesPhotos(QList<std::shared_ptr<Photo>> photos)
{
    memo.lacherDesPhotos(std::move(photos));
}

int ModeleDeLaGrille::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(lignes.photos.size());
}

QVariant ModeleDeLaGrille::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole: return lignes.photos[rang(index.row())]->fileName();
    case roleIdentifiant: return lignes.ids[rang(index.row())];
    default: return {};
    }
}

QHash<int, QByteArray> ModeleDeLaGrille::roleNames() const
{
    QHash<int, QByteArray> noms = QAbstractListModel::roleNames();
    noms.insert(roleIdentifiant, QByteArrayLiteral("identifiant"));
    return noms;
}

std::shared_ptr<Photo> ModeleDeLaGrille::photo(int ligne) const
{
    return ligne >= 0 && ligne < lignes.photos.size() ? lignes.photos[rang(ligne)] : nullptr;
}

int ModeleDeLaGrille::ligneDe(const QUuid& identifiant) const
{
    const qsizetype trouve = lignes.ids.indexOf(identifiant);
    // The rows the move changes show the photos of the same places, in another order.
    if (trouve < premierDesRangs || trouve >= premierDesRangs + rangsEnCours.size())
        return int(trouve);
    return int(premierDesRangs + rangsEnCours.indexOf(trouve));
}

void ModeleDeLaGrille::reinitialiser(const ListeAffichee& nouvelle)
{
    beginResetModel();
    lignes = nouvelle;
    endResetModel();
}

void ModeleDeLaGrille::preparer(const PlageDesVisibles& plage)
{
    // Only rows that show the memo's list follow its edit; others compare the list that comes.
    const ListeAffichee& liste = memo.visibles();
    const qsizetype limite = plage.entree ? lignes.photos.size() : lignes.photos.size() - plage.nombre;
    if (plageEnCours || plage.nombre <= 0 || plage.premiere < 0 || plage.premiere > limite
        || !lignes.photos.isSharedWith(liste.photos) || !lignes.ids.isSharedWith(liste.ids)
        || lignes.photos.size() != lignes.ids.size())
        return;
    const int premiere = int(plage.premiere);
    const int derniere = int(plage.premiere + plage.nombre - 1);
    if (plage.entree)
        beginInsertRows({}, premiere, derniere);
    else
        beginRemoveRows({}, premiere, derniere);
    plageEnCours = plage;
    lignesAttendues = lignes.photos.size() + (plage.entree ? plage.nombre : -plage.nombre);
    lignes = {};
}

void ModeleDeLaGrille::afficher(ListeAffichee nouvelle)
{
    if (const auto plage = std::exchange(plageEnCours, std::nullopt))
        return finirLaPlage(*plage, std::move(nouvelle));
    const QList<QUuid>& avant = lignes.ids;
    const QList<QUuid>& apres = nouvelle.ids;
    if (avant.isEmpty() && apres.isEmpty())
        return;
    if (nouvelle.photos.size() != apres.size())
        return reinitialiser(nouvelle);
    // The same rows (a search that keeps every photo, a text typed with no change to the list).
    if (avant == apres && lignes.photos == nouvelle.photos) {
        lignes = std::move(nouvelle);
        return;
    }
    if (avant.isEmpty()) {
        beginInsertRows({}, 0, int(apres.size() - 1));
        lignes = nouvelle;
        endInsertRows();
        return;
    }
    if (apres.isEmpty()) {
        beginRemoveRows({}, 0, int(avant.size() - 1));
        lignes = nouvelle;
        endRemoveRows();
        return;
    }
    if (tropDeChangementsSelonLeNombre(avant.size(), apres.size())
        || tropDeChangementsSelonLesPositions(lignes, nouvelle))
        return reinitialiser(nouvelle);
    const std::optional<ChangementDesLignes> changement = comparer(avant, apres);
    if (!changement
        || tropDeChangements(
            avant.size(), apres.size(), changement->retirees, changement->inserees, changement->deplacees))
        return reinitialiser(nouvelle);
    // One run of rows in or out, nothing moved (a save's new photos at the top).
    if (changement->deplacees == 0 && plages(changement->retirees) + plages(changement->inserees) == 1)
        return afficherUnePlage(std::move(nouvelle), changement->retirees, changement->inserees);
    appliquer(nouvelle, *changement);
}

void ModeleDeLaGrille::finirLaPlage(const PlageDesVisibles& plage, ListeAffichee nouvelle)
{
    // The rows announced end with the edited list; one of another length is shown afresh.
    const bool attendue = nouvelle.photos.size() == lignesAttendues && nouvelle.ids.size() == lignesAttendues;
    lignes = std::move(nouvelle);
    if (plage.entree)
        endInsertRows();
    else
        endRemoveRows();
    if (!attendue)
        reinitialiser(ListeAffichee(lignes));
}

std::optional<ModeleDeLaGrille::ChangementDesLignes> ModeleDeLaGrille::comparer(
    const QList<QUuid>& avant, const QList<QUuid>& apres)
{
    ChangementDesLignes changement;
    QList<qsizetype>& retirees = changement.retirees;
    QList<qsizetype>& inserees = changement.inserees;
    // The common change of a save, rows only inserted or only removed, found in one walk without
    // indexing every row.
    const bool seulementInserees = avant.size() <= apres.size() && sousSuite(avant, apres, inserees);
    if (seulementInserees || (apres.size() < avant.size() && sousSuite(apres, avant, retirees)))
        return changement;
    retirees.clear();
    inserees.clear();
    QHash<QUuid, qsizetype>& placesAvant = changement.placesAvant;
    placesAvant.reserve(avant.size());
    for (qsizetype i = 0; i < avant.size(); ++i)
        placesAvant.insert(avant[i], i);
    QHash<QUuid, qsizetype> placesApres;
    placesApres.reserve(apres.size());
    for (qsizetype j = 0; j < apres.size(); ++j)
        placesApres.insert(apres[j], j);
    // Rows are named by identifier: a list that repeats one is shown afresh.
    if (placesAvant.size() != avant.size() || placesApres.size() != apres.size())
        return std::nullopt;

    QList<qsizetype> destinations; // new places of the rows kept, in their current order
    for (qsizetype i = 0; i < avant.size(); ++i) {
        const auto place = placesApres.constFind(avant[i]);
        if (place == placesApres.cend())
            retirees.append(i);
        else
            destinations.append(*place);
    }
    for (qsizetype j = 0; j < apres.size(); ++j)
        if (!placesAvant.contains(apres[j]))
            inserees.append(j);
    changement.restent = plusLongueSuiteCroissante(destinations);
    changement.deplacees = std::count(changement.restent.cbegin(), changement.restent.cend(), false);
    return changement;
}

void ModeleDeLaGrille::afficherUnePlage(
    ListeAffichee nouvelle, const QList<qsizetype>& retirees, const QList<qsizetype>& inserees)
{
    // The list after it is the new one, taken whole rather than edited (no copy of every row).
    const bool entrees = !inserees.isEmpty();
    const qsizetype premiere = entrees ? inserees.first() : retirees.first();
    const qsizetype nombre = entrees ? inserees.size() : retirees.size();
    // The rows kept whose photo was read again (a reload), at their new places (read only: both
    // lists are shared with the memo).
    QList<qsizetype> remplacees;
    const QList<std::shared_ptr<Photo>>& anciennes = lignes.photos;
    const QList<std::shared_ptr<Photo>>& recues = nouvelle.photos;
    for (qsizetype j = 0; j < recues.size(); ++j) {
        if (entrees && j >= premiere && j < premiere + nombre)
            continue;
        const qsizetype i = j < premiere ? j : (entrees ? j - nombre : j + nombre);
        if (anciennes[i] != recues[j])
            remplacees.append(j);
    }
    if (entrees)
        beginInsertRows({}, int(premiere), int(premiere + nombre - 1));
    else
        beginRemoveRows({}, int(premiere), int(premiere + nombre - 1));
    lignes = std::move(nouvelle);
    if (entrees)
        endInsertRows();
    else
        endRemoveRows();
    parPlages(remplacees, false,
        [&](qsizetype debut, qsizetype fin) { Q_EMIT dataChanged(index(int(debut)), index(int(fin))); });
}

void ModeleDeLaGrille::appliquer(const ListeAffichee& nouvelle, const ChangementDesLignes& changement)
{
    const QList<QUuid>& apres = nouvelle.ids;
    parPlages(changement.retirees, true, [&](qsizetype premiere, qsizetype derniere) {
        beginRemoveRows({}, int(premiere), int(derniere));
        lignes.photos.remove(premiere, derniere - premiere + 1);
        lignes.ids.remove(premiere, derniere - premiere + 1);
        endRemoveRows();
    });
    if (changement.deplacees > 0)
        deplacerLesRestees(apres, changement);
    parPlages(changement.inserees, false, [&](qsizetype premiere, qsizetype derniere) {
        beginInsertRows({}, int(premiere), int(derniere));
        const qsizetype nombre = derniere - premiere + 1;
        lignes.photos.insert(premiere, nombre, nullptr);
        lignes.ids.insert(premiere, nombre, QUuid());
        for (qsizetype i = premiere; i <= derniere; ++i) {
            lignes.photos[i] = nouvelle.photos[i];
            lignes.ids[i] = apres[i];
        }
        endInsertRows();
    });
    Q_ASSERT(lignes.ids == apres);

    // The same photos read again (a reload): their rows are told.
    QList<qsizetype> remplacees;
    for (qsizetype i = 0; i < lignes.photos.size(); ++i)
        if (std::as_const(lignes.photos)[i] != std::as_const(nouvelle.photos)[i])
            remplacees.append(i);
    lignes = nouvelle;
    parPlages(remplacees, false, [&](qsizetype premiere, qsizetype derniere) {
        Q_EMIT dataChanged(index(int(premiere)), index(int(derniere)));
    });
}

void ModeleDeLaGrille::deplacerLesRestees(const QList<QUuid>& apres, const ChangementDesLignes& changement)
{
    // The kept rows in their new order; those off the longest increasing run move, each just
    // after the row that precedes it in the new order.
    QSet<QUuid> aDeplacer;
    for (qsizetype k = 0; k < changement.restent.size(); ++k)
        if (!changement.restent[k])
            aDeplacer.insert(lignes.ids[k]);
    QList<QUuid> cible;
    cible.reserve(lignes.ids.size());
    for (const QUuid& id : apres)
        if (changement.placesAvant.contains(id))
            cible.append(id);
    qsizetype premiereBougee = lignes.ids.size();
    qsizetype derniereBougee = -1;
    for (qsizetype t = 0; t < cible.size(); ++t) {
        if (!aDeplacer.contains(cible[t]))
            continue;
        const qsizetype depuis = lignes.ids.indexOf(cible[t]);
        const qsizetype vers = t == 0 ? 0 : lignes.ids.indexOf(cible[t - 1]) + 1;
        if (vers == depuis || vers == depuis + 1)
            continue;
        beginMoveRows({}, int(depuis), int(depuis), {}, int(vers));
        const qsizetype arrivee = vers > depuis ? vers - 1 : vers;
        lignes.photos.move(depuis, arrivee);
        lignes.ids.move(depuis, arrivee);
        endMoveRows();
        premiereBougee = std::min({premiereBougee, depuis, arrivee});
        derniereBougee = std::max({derniereBougee, depuis, arrivee});
    }
    if (premiereBougee <= derniereBougee)
        Q_EMIT lignesDeplacees(int(premiereBougee), int(derniereBougee));
}

void ModeleDeLaGrille::suivreLesRecords(const ChangementsDesRecords& changements)
{
    if (changements.modifies.isEmpty() || lignes.photos.isEmpty())
        return;
    ModelContext& contexte = memo.bibliotheque().container().mainContext();
    QSet<const ModelRecord*> modifies;
    FiltreDAdresses filtre;
    for (auto it = changements.modifies.cbegin(); it != changements.modifies.cend(); ++it)
        if (it.key().type == &Photo::entite())
            if (const auto record = contexte.model(it.key())) {
                modifies.insert(record.get());
                filtre.ajouter(record.get());
            }
    if (modifies.isEmpty())
        return;
    // The rows found by one pass over them, which ends once every record is found: an index of every
    // row, made again after each new list, would cost a save that follows one a pass of its own. The
    // filter spares the pass a lookup in the set for nearly every row that did not change.
    QList<qsizetype> changees;
    const auto& photos = std::as_const(lignes.photos);
    for (qsizetype ligne = 0; ligne < photos.size() && changees.size() < modifies.size(); ++ligne) {
        const ModelRecord* record = photos[ligne].get();
        if (filtre.peutContenir(record) && modifies.contains(record))
            changees.append(ligne);
    }
    parPlages(changees, false, [&](qsizetype premiere, qsizetype derniere) {
        Q_EMIT dataChanged(index(int(premiere)), index(int(derniere)));
    });
}
