// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Browsing/RubriquesDeLaColonne.h"

#include <QAbstractListModel>

#include <optional>

class ListeDesEtiquettes;

// The lines of the left column as a list model. A new build of the lines changes only what
// differs: lines that appear or go are inserted or removed, a line whose count changed is
// reported changed; the model is never reset. Main thread only.
class ModeleDeLaColonne : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role : int {
        roleGenre = Qt::UserRole + 1, // EntreeDeColonne::Genre as int
        roleCompte,                   // qint64
        roleSelectionnee,             // bool: the row of the current filter
        roleSymbole,                  // the symbol's system name
        roleCouleurDeTag,             // int (CouleurDeTag) of a coloured tag row, else invalid
        roleReplie,                   // bool, headers
        roleSurvolee,                 // bool: the tag row under a drag of photos
        roleRubrique,                 // the French title of a header
        roleAvecPlus,                 // bool: the header shows the + button
    };

    explicit ModeleDeLaColonne(ListeDesEtiquettes& liste, QObject* parent = nullptr);

    void setEntrees(const QList<EntreeDeColonne>& entrees);
    [[nodiscard]] const QList<EntreeDeColonne>& entrees() const { return entrees_; }
    // Nil counts as `all`.
    void setFiltre(const std::optional<LibraryFilter>& filtre);
    void setTagSurvole(const std::optional<QString>& tag);
    // The tag colours changed: the tag rows are painted again.
    void couleursChangees();

    // The row of a filter, or -1.
    [[nodiscard]] int ligneDe(const LibraryFilter& filtre) const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void changerLigne(int ligne);

    ListeDesEtiquettes& liste;
    QList<EntreeDeColonne> entrees_;
    LibraryFilter filtre = LibraryFilter::all();
    std::optional<QString> tagSurvole;
};
