// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Travaux/ModeleDesEchecs.h"

#include "Models/Texte/NomDeFichierAffiche.h"

#include <algorithm>

// Holds the failures and tells the views as little as needed: an equal list signals nothing, and a
// list that begins with the held one only announces its tail, which spares the view a reset.
void ModeleDesEchecs::setEchecs(const QList<EchecAffiche>& echecs)
{
    if (echecs == echecs_)
        return;
    const auto n = echecs_.size();
    if (echecs.size() > n && std::equal(echecs_.cbegin(), echecs_.cend(), echecs.cbegin())) {
        // Going from 3 failures to 5 inserts rows 3 to 4, both ends included.
        beginInsertRows({}, int(n), int(echecs.size() - 1));
        echecs_ = echecs;
        endInsertRows();
        return;
    }
    beginResetModel();
    echecs_ = echecs;
    endResetModel();
}

int ModeleDesEchecs::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(echecs_.size());
}

QVariant ModeleDesEchecs::data(const QModelIndex& index, int role) const
{
    // Screens out foreign or outdated indexes before at(), which requires a valid row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const EchecAffiche& echec = echecs_.at(index.row());
    switch (role) {
    case Qt::DisplayRole: return nomDeFichierAffiche(echec.fileName);
    case roleMessage: return echec.message;
    default: return {};
    }
}
