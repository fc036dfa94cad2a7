// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class Bibliotheque;
class ModelRecord;
class Photo;
struct ChangementDeListe;
struct ChangementsDesRecords;

// The photos of the library as a list model, one row per photo in the library's order. Rows come
// and go as the library reports them (never a reset but for a full reload), and a row whose photo
// changed in the main context (an edit, or another context's save taken in) gets dataChanged once
// per turn of the event loop. Main thread only; goes before its library.
class ModeleDesPhotos : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ModeleDesPhotos(Bibliotheque& bibliotheque, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    // The file name as the display text.
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The photo of a row; nullptr outside the list.
    [[nodiscard]] std::shared_ptr<Photo> photo(int ligne) const;

private:
    void suivreLaListe(const ChangementDeListe& changement);
    void suivreLesRecords(const ChangementsDesRecords& changements);

    Bibliotheque& bibliotheque;
    QList<std::shared_ptr<Photo>> lignes;
    // The rows of each record, built at the first change of records after a change of the rows,
    // so that a save of a few photos among many finds their rows without a pass over all: pairs
    // sorted by record, made in one sort (a hash of 100,000 rows takes the main thread a frame).
    std::vector<std::pair<const ModelRecord*, qsizetype>> rangs;
    bool rangsAJour = false;
};

// Calls `faire(premiere, derniere)` for each run of consecutive positions of `positions`
// (ascending), from the last run to the first when `enDescendant`: the row ranges a list model
// announces for scattered rows.
void parPlages(
    const QList<qsizetype>& positions, bool enDescendant, const std::function<void(qsizetype, qsizetype)>& faire);
