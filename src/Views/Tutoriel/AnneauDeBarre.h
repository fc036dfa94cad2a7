// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// The green ring around an element of the window's bar: a child of the main window, above its bar
// and its content, 3 points larger than the element on every side, that never takes a click. A
// 2-point line on its bounds inset by 2 points, corner radius 8.
class AnneauDeBarre final : public QWidget {
    Q_OBJECT
public:
    static constexpr int debord = 3;

    explicit AnneauDeBarre(QWidget* fenetre);

protected:
    void paintEvent(QPaintEvent* evenement) override;
};
