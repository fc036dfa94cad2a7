// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <functional>
#include <limits>
#include <optional>

// The width a drag gives: the width at the press, plus `sens` × the pointer's motion, rounded to
// the nearest whole point (halves away from zero), then kept within [minimum, maximum] (the
// minimum applied first).
[[nodiscard]] double largeurGlissee(double depart, double sens, double deplacement, double minimum, double maximum);

// The drag zone of a column resize handle: a press with the left button starts a drag, each move
// writes the new width (through `poser`, only when the rounded and bounded width changes), the
// release ends it; a double click puts `origine` back without bounding it. The pointer is followed
// in window coordinates, so that the handle moving with the column does not disturb the drag; it
// shows the horizontal resize cursor, kept during a drag even outside the zone.
class VueDeGlissement : public QWidget {
    Q_OBJECT
public:
    // The pointer's x in the window and the width when a drag began.
    struct Depart {
        double x = 0;
        double largeur = 0;
    };

    explicit VueDeGlissement(QWidget* parent = nullptr);

    std::function<double()> lire = [] { return 0.0; };
    std::function<void(double)> poser = [](double) {};
    // +1: moving right widens the column; -1: moving left does.
    double sens = 1;
    double minimum = 0;
    double maximum = std::numeric_limits<double>::infinity();
    double origine = 0;

    [[nodiscard]] const std::optional<Depart>& depart() const { return depart_; }

protected:
    void mousePressEvent(QMouseEvent* evenement) override;
    void mouseMoveEvent(QMouseEvent* evenement) override;
    void mouseReleaseEvent(QMouseEvent* evenement) override;
    void mouseDoubleClickEvent(QMouseEvent* evenement) override;

private:
    std::optional<Depart> depart_;
};
