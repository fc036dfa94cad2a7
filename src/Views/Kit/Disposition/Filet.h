// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// A one-point rule in the kit's border colour: a line across its layout, or down it when
// `sens` is vertical.
class Filet : public QWidget {
public:
    explicit Filet(Qt::Orientation sens = Qt::Horizontal, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* evenement) override;
};
