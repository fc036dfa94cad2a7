// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// The picture of the toolbar's "Traduire" button: two overlapping speech bubbles, "文" in the one
// behind (cut where the front one lies over it) and "A" in the one in front, 20 × 17, in the
// foreground colour. Hidden from accessibility.
class PictoTraduire : public QWidget {
    Q_OBJECT
public:
    explicit PictoTraduire(QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override { return {20, 17}; }

protected:
    void paintEvent(QPaintEvent* evenement) override;
};
