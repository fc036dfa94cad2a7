// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// A page with nothing on it, on the palette's surface colour: what a tab shows until its page
// exists.
class PageVideDesReglages : public QWidget {
    Q_OBJECT
public:
    explicit PageVideDesReglages(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent* evenement) override;
};
