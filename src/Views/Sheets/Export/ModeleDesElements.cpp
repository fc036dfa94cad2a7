// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Export/ModeleDesElements.h"

#include "Models/Texte/NomDeFichierAffiche.h"

namespace {

// Brings the model's rows to a new list of items, trying the cheapest comparison first: shared
// storage, then identifiers in order, then item by item. Views read the rows back through rowCount
// and data, so `elements_` has to change between the begin and end calls, or before dataChanged is
// sent.
bool memesIdentifiants(const QList<ElementDEnvoi>& a, const QList<ElementDEnvoi>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id)
            return false;
    return true;
}

} // namespace

void ModeleDesElements::actualiser(const QList<ElementDEnvoi>& elements)
{
    if (elements.constData() == elements_.constData() && elements.size() == elements_.size())
        return; // the same shared list: nothing moved
    // The order counts too: the same items in another order are treated as a new batch.
    if (!memesIdentifiants(elements_, elements)) {
        if (!elements_.isEmpty()) {
            // The last row is inclusive, hence the -1 and the tests that skip empty lists.
            beginRemoveRows({}, 0, int(elements_.size() - 1));
            elements_.clear();
            endRemoveRows();
        }
        if (!elements.isEmpty()) {
            beginInsertRows({}, 0, int(elements.size() - 1));
            elements_ = elements;
            endInsertRows();
        }
        return;
    }
    const QList<ElementDEnvoi> anciens = std::exchange(elements_, elements);
    qsizetype debut = -1;
    // One step past the end closes a run that reaches the last row: with 5 rows and the last two
    // changed, `debut` is 3 and the signal for rows 3 to 4 leaves at i = 5.
    for (qsizetype i = 0; i <= anciens.size(); ++i) {
        const bool change = i < anciens.size() && !(anciens[i] == elements_[i]);
        if (change && debut < 0)
            debut = i;
        if (!change && debut >= 0) {
            Q_EMIT dataChanged(index(int(debut)), index(int(i - 1)));
            debut = -1;
        }
    }
}

int ModeleDesElements::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : int(elements_.size());
}

QVariant ModeleDesElements::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= elements_.size())
        return {};
    const ElementDEnvoi& e = elements_[index.row()];
    if (role == roleElement)
        return QVariant::fromValue(e);
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return nomDeFichierAffiche(e.nom);
    return {};
}
