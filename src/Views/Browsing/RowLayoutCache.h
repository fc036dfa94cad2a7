// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Browsing/InsertionEnTete.h"
#include "Views/Browsing/JustifiedRows.h"

#include <QList>

#include <memory>

// The photos' aspects as a list built elsewhere carries them (ListeAffichee): the aspect of each
// photo, the photos they were read for and the dimensionsGeneration they were read at, and where
// known the aspect of each photo of the library's list by position, read at the same generation.
struct AspectsDonnes {
    QList<double> aspects;
    QList<const Photo*> photos;
    int generation = -1;
    QList<double> parPosition;
    // Where given, the room for the rows (its memory touched ahead, on another thread): a layout of
    // these photos made whole is made in it, and takes it.
    std::shared_ptr<QList<JustifiedRows::Row>> placeDesLignes;
};

// The grid's last row layout and what it was made from: the layout is made again only when the
// photo objects (by identity, in order), the width, the target height or dimensionsGeneration
// changed. A change of a photo's other properties, its pixel size included, does not reach it.
// When only the photos changed, only the rows from the first changed photo up to where the rows
// meet the former ones again are made again (a reorder moves a few rows among thousands). The rows
// share the photo list they were made from. One per grid, main thread only.
class RowLayoutCache {
public:
    // The grid's gaps: between two cells of a row, and around a thumbnail inside its cell.
    static constexpr double espacement = 10;
    static constexpr double retrait = 5;

    // The rows of JustifiedRows::layout for these photos (spacing 10, inset 5): those kept when
    // nothing changed (exact comparison of the sizes), else new ones, kept for the next call.
    // `positions`, when there is one per photo, tell where each photo stands in `bibliotheque`, the
    // library's list it was taken from: a new order of the photos of the same library list (a sort,
    // a search) then finds the aspects already read by these positions rather than by a table of
    // every photo. `donnes`, when they are those of these very photos at the current
    // dimensionsGeneration, are taken as they are: no aspect is looked for; their aspects by
    // position, when they are those of `bibliotheque`, are those a new order finds.
    const QList<JustifiedRows::Row>& lookup(const QList<std::shared_ptr<Photo>>& photos, double width,
        double targetHeight, const QList<qsizetype>& positions = {},
        const QList<std::shared_ptr<Photo>>& bibliotheque = {}, const AspectsDonnes& donnes = {});
    // The rows let go of the photo list they share (it is about to be edited in place), keeping
    // their places and heights: the next lookup() gives them the list it gets.
    void lacher();
    // The cache lets go of the photos' positions, about to move in place with a move of the rows;
    // the aspects by position, made from them first when not yet, still give the former photos'
    // aspects.
    void lacherLesPositions();

private:
    // The number of photos of the row `r`.
    [[nodiscard]] qsizetype taille(qsizetype r) const;
    // Every row made again, in `place` when it is given.
    void refaireTout(const QList<std::shared_ptr<Photo>>& photos, double width, double targetHeight,
        QList<JustifiedRows::Row> place = {});
    // The photos premiere..limite - 1 changed (the others are the former ones, same order, `decalage`
    // places further).
    void refaireEntre(
        const QList<std::shared_ptr<Photo>>& photos, qsizetype premiere, qsizetype limite, qsizetype decalage);
    // The keys and aspects of `photos`, of which the first `prefixe` and the last `suffixe` are the
    // former ones.
    void noterLesAspects(const QList<std::shared_ptr<Photo>>& photos, qsizetype prefixe, qsizetype suffixe,
        const QList<qsizetype>& positions, const QList<std::shared_ptr<Photo>>& bibliotheque);
    // The aspects of photos[prefixe..limite - 1], those known found by their positions in `bibliotheque`
    // (the former photos' positions in it known too); false when the positions do not say.
    bool aspectsParPositions(const QList<std::shared_ptr<Photo>>& photos, qsizetype prefixe, qsizetype limite,
        const QList<qsizetype>& positions, const QList<std::shared_ptr<Photo>>& bibliotheque, QList<double>& resultat);
    // Makes the aspects by position of `bibliothequeDesCles` from the keys' positions in it: false
    // when the positions are not those of the keys.
    bool faireLesAspectsParPosition();
    // Whether `position` names `photo` in `bibliothequeDesCles`: a position that does not (a list
    // edited row by row under way) is not taken.
    [[nodiscard]] bool nommee(qsizetype position, const Photo* photo) const;
    // Takes the aspects by position of `donnes` for the library's list `bibliotheque` when they are
    // its own at the current dimensionsGeneration.
    void prendreLesAspectsParPosition(const AspectsDonnes& donnes, const QList<std::shared_ptr<Photo>>& bibliotheque);
    void oublierLesAspectsParPosition() { aspectsParPosition = {}; }
    // Takes `donnes` as the keys and aspects when they are those of `photos`: false otherwise.
    bool prendreLesAspects(const QList<std::shared_ptr<Photo>>& photos, const AspectsDonnes& donnes);
    void noterLesDebuts();

    QList<const Photo*> keys;
    // Each photo's aspect ratio, read at dimensionsGeneration `generationDesAspects`.
    QList<double> aspects;
    int generationDesAspects = -1;
    // Where known, the position of each photo of `keys` in the library's list `bibliothequeDesCles`.
    QList<qsizetype> positionsDesCles;
    QList<std::shared_ptr<Photo>> bibliothequeDesCles;
    // The aspect of each photo of `bibliothequeDesCles` by position where known (0 elsewhere), made
    // at the first new order of the photos of that list (or taken from the list that came with
    // them) and kept for the next ones.
    QList<double> aspectsParPosition;
    // The index of each row's first photo.
    QList<qsizetype> debuts;
    double width = -1;
    double targetHeight = -1;
    int generation = -1;
    QList<JustifiedRows::Row> rows;
    // Lists emptied after use whose room the next change reuses (the new rows, the changed photos
    // and their aspects), so that each drop does not fill fresh memory.
    QList<JustifiedRows::Row> lignesEnAttente;
    QList<const Photo*> milieuEnAttente;
    QList<double> aspectsDuMilieuEnAttente;
    // The room before the first element of the keys, aspects, row starts and rows that a save of
    // new photos at the start takes.
    InsertionEnTete::Place devantLesCles, devantLesAspects, devantLesDebuts, devantLesLignes;
    // The rows let go of their photos (lacher()); `finDesLignes` is where the last one ended.
    bool lachees = false;
    qsizetype finDesLignes = 0;
};
