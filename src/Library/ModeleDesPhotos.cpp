// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/ModeleDesPhotos.h"

#include "Library/Photos/Bibliotheque.h"
#include "platform/Observation/FluxDeChangements.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <algorithm>
#include <functional>

void parPlages(
    const QList<qsizetype>& positions, bool enDescendant, const std::function<void(qsizetype, qsizetype)>& faire)
{
    QList<std::pair<qsizetype, qsizetype>> plages;
    for (qsizetype position : positions) {
        if (!plages.isEmpty() && plages.last().second + 1 == position)
            plages.last().second = position;
        else
            plages.push_back({position, position});
    }
    if (enDescendant)
        std::reverse(plages.begin(), plages.end());
    for (const auto& [premiere, derniere] : std::as_const(plages))
        faire(premiere, derniere);
}

ModeleDesPhotos::ModeleDesPhotos(Bibliotheque& bibliotheque, QObject* parent)
    : QAbstractListModel(parent), bibliotheque(bibliotheque), lignes(bibliotheque.photos())
{
    connect(&bibliotheque, &Bibliotheque::listeChangee, this, &ModeleDesPhotos::suivreLaListe);
    connect(&bibliotheque.container().mainContext().changements(), &FluxDeChangements::recordsChanges, this,
        &ModeleDesPhotos::suivreLesRecords);
}

int ModeleDesPhotos::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(lignes.size());
}

QVariant ModeleDesPhotos::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)
        || role != Qt::DisplayRole)
        return {};
    return lignes[index.row()]->fileName();
}

std::shared_ptr<Photo> ModeleDesPhotos::photo(int ligne) const
{
    return ligne >= 0 && ligne < lignes.size() ? lignes[ligne] : nullptr;
}

void ModeleDesPhotos::suivreLaListe(const ChangementDeListe& changement)
{
    // The list this change leads to: the library may be further on, with changes of its
    // listeners still to be told.
    const QList<std::shared_ptr<Photo>>& nouvelles = changement.photos;
    rangs.clear();
    rangsAJour = false;
    if (changement.remplacee) {
        beginResetModel();
        lignes = nouvelles;
        endResetModel();
        return;
    }
    parPlages(changement.retirees, true, [&](qsizetype premiere, qsizetype derniere) {
        beginRemoveRows({}, int(premiere), int(derniere));
        lignes.remove(premiere, derniere - premiere + 1);
        endRemoveRows();
    });
    parPlages(changement.inserees, false, [&](qsizetype premiere, qsizetype derniere) {
        beginInsertRows({}, int(premiere), int(derniere));
        lignes.insert(premiere, derniere - premiere + 1, nullptr);
        for (qsizetype i = premiere; i <= derniere; ++i)
            lignes[i] = nouvelles[i];
        endInsertRows();
    });
    Q_ASSERT(lignes == nouvelles);
}

namespace {

// The order of the rows' index: by record address.
bool parRecord(const std::pair<const ModelRecord*, qsizetype>& a, const std::pair<const ModelRecord*, qsizetype>& b)
{
    return std::less<const ModelRecord*>()(a.first, b.first);
}

} // namespace

void ModeleDesPhotos::suivreLesRecords(const ChangementsDesRecords& changements)
{
    if (changements.modifies.isEmpty())
        return;
    // The records themselves (registered in the main context), looked up by address.
    ModelContext& contexte = bibliotheque.container().mainContext();
    if (!rangsAJour) {
        rangs.reserve(size_t(lignes.size()));
        for (qsizetype i = 0; i < lignes.size(); ++i)
            rangs.emplace_back(lignes[i].get(), i);
        std::sort(rangs.begin(), rangs.end(), parRecord);
        rangsAJour = true;
    }
    QList<qsizetype> changees;
    for (auto it = changements.modifies.cbegin(); it != changements.modifies.cend(); ++it) {
        if (it.key().type != &Photo::entite())
            continue;
        const auto record = contexte.model(it.key());
        if (!record)
            continue;
        auto rang = std::lower_bound(rangs.cbegin(), rangs.cend(), std::pair(record.get(), qsizetype(0)), parRecord);
        for (; rang != rangs.cend() && rang->first == record.get(); ++rang)
            changees.push_back(rang->second);
    }
    if (changees.isEmpty())
        return;
    std::sort(changees.begin(), changees.end());
    changees.erase(std::unique(changees.begin(), changees.end()), changees.end());
    parPlages(changees, false, [&](qsizetype premiere, qsizetype derniere) {
        Q_EMIT dataChanged(index(int(premiere)), index(int(derniere)));
    });
}
