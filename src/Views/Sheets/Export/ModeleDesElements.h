// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sending/ElementDEnvoi.h"

#include <QAbstractListModel>
#include <QList>

// The items of a send batch as a list model, one row per item in queue order. Each refresh
// compares the new items with the rows shown and announces only the rows that moved (dataChanged
// over each run of changed rows); a new batch removes the old rows and inserts the new ones.
// Never a reset.
class ModeleDesElements : public QAbstractListModel {
    Q_OBJECT
public:
    // The item of a row, as an ElementDEnvoi in the QVariant.
    static constexpr int roleElement = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;

    void actualiser(const QList<ElementDEnvoi>& elements);

    [[nodiscard]] const QList<ElementDEnvoi>& elements() const { return elements_; }
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<ElementDEnvoi> elements_;
};

Q_DECLARE_METATYPE(ElementDEnvoi)
