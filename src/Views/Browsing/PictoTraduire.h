// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// The picture of the toolbar's "Traduire" button: two overlapping speech bubbles, "文" in the one
// behind (cut where the front one lies over it) and "A" in the one in front, 20 × 17, in the
// foreground colour. Hidden from accessibility.
//
// The "文" comes from a fallback font that a thread loads the first time it draws it, a long step
// of a window's first paint: the bubble behind is drawn ahead on a worker as soon as the picture
// knows its colour (polished in its window, then at each change of its palette, of its enabled
// state or of its window's activation), and its paint takes that drawing; a paint
// that comes while the worker draws waits for it, and one that finds no drawing of its colour,
// ratio and font draws it itself, as the worker would.
class PictoTraduire : public QWidget {
    Q_OBJECT
public:
    explicit PictoTraduire(QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override { return {20, 17}; }

    // How many bubbles behind the calling thread has drawn itself since the process began.
    [[nodiscard]] static int calquesDessinesSurCeFil();

protected:
    void paintEvent(QPaintEvent* evenement) override;
    bool event(QEvent* evenement) override;

private:
    // Has a worker draw the bubble behind for the present colour, ratio and font, unless done.
    void preparer() const;
};
