// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRectF>
#include <QUuid>

#include <functional>
#include <optional>

class Horloge;
class QMimeData;

// Where dragged photos would land: before the hovered photo, or after it.
struct PointDeDepot {
    QUuid photo;
    bool apres = false;
    friend bool operator==(const PointDeDepot&, const PointDeDepot&) = default;
};

// The drop target of one cell of the grid, over the grid's current drop point (`survol`): photos
// dragged from the grid land before the cell's photo over its left half (the middle included) and
// after it over its right half. Only a drag out of the grid that started less than a minute ago,
// whose text names photos, is taken. Main thread.
struct DepotSurUnePhoto {
    QUuid cible;
    double largeur = 0; // the cell's width, margins included
    std::optional<PointDeDepot>& survol;
    std::function<bool(const QList<QUuid>&, const QUuid&, bool)> deplacer;

    // The photos a drop's data names, when it may land here: none otherwise.
    [[nodiscard]] static std::optional<QList<QUuid>> photosDuDepot(const QMimeData& donnees, const Horloge& horloge);
    [[nodiscard]] static bool valider(const QMimeData& donnees, const Horloge& horloge);

    // x in the cell's own coordinates.
    [[nodiscard]] PointDeDepot point(double x) const { return {cible, x > largeur * 0.5}; }
    void entree(double x);
    void survoler(double x);
    void sortie();
    // Moves the photos the data names; true when it named photos.
    bool deposer(double x, const QMimeData& donnees, const Horloge& horloge);

    // The drop bar beside a cell (`cadre`, margins included, in any coordinates): 3 wide, the
    // cell's height less 2 above and below, in the middle of the gap on the side of `apres`.
    [[nodiscard]] static QRectF indicateurDeDepot(const QRectF& cadre, bool apres);
};
