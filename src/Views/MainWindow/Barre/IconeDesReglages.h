// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/MainWindow/Barre/EtatDeLaBarre.h"

#include <QWidget>

// The settings button's icon: the gear, and over its top-trailing corner a dot of 8 × 8 points
// (3 to the right and 2 above the gear's corner) in the accent colour or orange, or no dot.
class IconeDesReglages : public QWidget {
    Q_OBJECT
public:
    explicit IconeDesReglages(QWidget* parent = nullptr);

    void setPoint(PointDesReglages point);
    [[nodiscard]] PointDesReglages point() const { return point_; }
    // Where the dot is drawn, in the icon's coordinates.
    [[nodiscard]] QRect cadreDuPoint() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    int cote;
    PointDesReglages point_ = PointDesReglages::aucun;
};
