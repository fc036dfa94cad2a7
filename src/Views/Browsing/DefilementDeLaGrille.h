// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QRectF>

#include <optional>

class QWidget;

// What the grid tells its geometry tracker about its scrolling, in content coordinates (origin at
// the top-left corner of the grid's content, y downwards, in points). The photo grid implements
// it over its viewport; tests use a fake.
class DefilementDeLaGrille {
public:
    virtual ~DefilementDeLaGrille() = default;

    // The part of the content shown, or none while the grid has no viewport.
    [[nodiscard]] virtual std::optional<QRectF> zoneVisible() const = 0;
    // Scrolls so that the top of the shown part is as near `haut` as the content allows (from 0
    // to the content height less the shown height) and gives the top reached.
    virtual double placerLeHaut(double haut) = 0;
    // The window the grid is in; none when it is in none.
    [[nodiscard]] virtual const QWidget* fenetre() const = 0;
    // A point of the window in content coordinates, and back.
    [[nodiscard]] virtual QPointF versLeContenu(const QPointF& pointDeLaFenetre) const = 0;
    [[nodiscard]] virtual QPointF versLaFenetre(const QPointF& pointDuContenu) const = 0;
    // Where the mouse is now, in window coordinates.
    [[nodiscard]] virtual QPointF souris() const = 0;
};
