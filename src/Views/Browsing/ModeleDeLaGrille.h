// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Browsing/ListeAffichee.h"
#include "Views/Browsing/PlageDesVisibles.h"

#include <QAbstractListModel>
#include <QHash>

#include <optional>

class MemoListes;
struct DeplacementDeLignes;
struct ChangementsDesRecords;

// The grid's photos as a list model, one row per photo of the visible list, in its order. It
// follows the memo: each new visible list arrives as the rows it removes, moves and inserts (a
// reset when most rows change, or when so many move that one by one would cost more), a reorder by
// drop as the moves of its rows; each group of moves ends with lignesDeplacees. One run of rows
// that the memo edits in place in the list shown is announced before the edit, the rows letting
// go of the list meanwhile, and ends when the edited list arrives. A photo of
// the list changed in the main context (an edit, another context's save taken in) gets
// dataChanged once per turn of the event loop. Main thread only; goes before its memo.
class ModeleDeLaGrille : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role : int {
        // The photo's identifier (QUuid).
        roleIdentifiant = Qt::UserRole + 1,
    };

    // Shows the memo's current visible list, then follows it.
    explicit ModeleDeLaGrille(MemoListes& memo, QObject* parent = nullptr);
    ~ModeleDeLaGrille() override;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    // The file name as the display text; the identifier under roleIdentifiant.
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // The photo of a row; nullptr outside the list.
    [[nodiscard]] std::shared_ptr<Photo> photo(int ligne) const;
    // The row of an identifier; -1 when it is not shown.
    [[nodiscard]] int ligneDe(const QUuid& identifiant) const;
    // The rows as shown: the list the model stands for.
    [[nodiscard]] const ListeAffichee& liste() const { return lignes; }
    // Lets go of photos that the grid held of a former list (MemoListes::lacherDesPhotos).
    void lacherDesPhotos(QList<std::shared_ptr<Photo>> photos);

    // Moves announced one by one beyond this number give a reset instead.
    static constexpr qsizetype deplacementsAuPlus = 256;
    // Runs of removed or inserted rows beyond this number give a reset instead: each run
    // announced makes the views lay every row out again, so thousands of scattered rows (every
    // tenth photo removed) would cost thousands of layouts of the whole list.
    static constexpr qsizetype plagesAuPlus = 64;

    // Makes the rows show `nouvelle`.
    void afficher(ListeAffichee nouvelle);
    // The memo's list, which the rows show, is about to gain or lose the rows of `plage`, edited in
    // place: the rows are announced and let go of the list until afficher() gives it back.
    void preparer(const PlageDesVisibles& plage);
    // The memo's list, which the rows show, is about to move its rows in place: the rows let go of
    // the list (and lignesALacher() tells the views) until deplacer() gives it back.
    void preparerLeDeplacement();
    // The rows show `apres`, which is the list before after `deplacement`: moved as blocks, each
    // move announced (else shown as afficher() shows a list).
    void deplacer(const ListeAffichee& apres, const DeplacementDeLignes& deplacement);

Q_SIGNALS:
    // A group of moves (rowsMoved) ended: the rows premiere to derniere hold other photos. A view
    // may wait for it rather than follow each move.
    void lignesDeplacees(int premiere, int derniere);
    // The list shown is about to be edited in place: a view that keeps its own copy of its lists
    // lets go of them until the next change of the rows (rows in, out, moved or reset).
    void lignesALacher();

private:
    // How the rows become those of a new list, told row by row: the rows removed (places before),
    // the rows inserted (places after), and the kept rows that move.
    struct ChangementDesLignes {
        QList<qsizetype> retirees;
        QList<qsizetype> inserees;
        // When rows move: the place of each row before, and whether each kept row (in its
        // current order) stays where it is while the others move.
        QHash<QUuid, qsizetype> placesAvant;
        QList<bool> restent;
        qsizetype deplacees = 0;
    };
    // The change from the rows `avant` to `apres`; none when one of them repeats an identifier.
    [[nodiscard]] static std::optional<ChangementDesLignes> comparer(
        const QList<QUuid>& avant, const QList<QUuid>& apres);
    // The edit announced by preparer() ends with `nouvelle`.
    void finirLaPlage(const PlageDesVisibles& plage, ListeAffichee nouvelle);
    // The rows show `nouvelle`, which is the list shown with one run of rows in or out.
    void afficherUnePlage(ListeAffichee nouvelle, const QList<qsizetype>& retirees, const QList<qsizetype>& inserees);
    // The rows show `nouvelle` by the removals, moves and insertions of `changement`, each announced.
    void appliquer(const ListeAffichee& nouvelle, const ChangementDesLignes& changement);
    // The kept rows (the removed ones gone) move to their order in `apres`.
    void deplacerLesRestees(const QList<QUuid>& apres, const ChangementDesLignes& changement);
    // Moves the rows premiere..derniere before the row `vers` (rows as they are before the move).
    void bouger(qsizetype premiere, qsizetype derniere, qsizetype vers);
    void suivreLesRecords(const ChangementsDesRecords& changements);
    void reinitialiser(const ListeAffichee& nouvelle);

    // The place in `lignes` of the photo a row shows.
    [[nodiscard]] qsizetype rang(qsizetype ligne) const
    {
        const qsizetype i = ligne - premierDesRangs;
        return i >= 0 && i < rangsEnCours.size() ? rangsEnCours[i] : ligne;
    }

    MemoListes& memo;
    ListeAffichee lignes;
    // While deplacer() moves the rows: the place in `lignes` of the photo of each row from
    // `premierDesRangs` on, through the rows the move changes (the others show their own).
    QList<qsizetype> rangsEnCours;
    qsizetype premierDesRangs = 0;
    // The run of rows announced by preparer(), which the next list ends.
    std::optional<PlageDesVisibles> plageEnCours;
    qsizetype lignesAttendues = 0;
    // The number of rows before the move that preparerLeDeplacement() let go of the list for.
    std::optional<qsizetype> lignesAvantLeDeplacement;
};
