// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Sheets/Travaux/EtatDuTravail.h"

#include <QAbstractListModel>

// The failures of a run as a list model: one row per failure, the file name as display text and
// the message under its own role. A list that only grew since the last one inserts its new rows;
// any other change resets the model.
class ModeleDesEchecs : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { roleMessage = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    void setEchecs(const QList<EchecAffiche>& echecs);
    [[nodiscard]] const QList<EchecAffiche>& echecs() const { return echecs_; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<EchecAffiche> echecs_;
};
