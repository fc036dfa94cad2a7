// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRect>

#include <cstddef>
#include <vector>

class QWidget;

// The order in which Tab goes through the places of a window: the order the screen reads, whatever
// order the widgets were made in (a part rebuilt later would otherwise come last). The window is
// cut into panes, given in reading order (the bar, the columns left to right); within a pane, the
// places go row by row from the top, each row left to right.
namespace OrdreDeLecture {

// A place on the screen: its pane (its rank in the panes given) and its rectangle in the window.
struct PlaceALEcran {
    int volet;
    QRect rectangle;
};

// The ranks of the places in reading order. Places whose centres lie within the height of the
// first place of a row, taken from the top, make that row.
[[nodiscard]] std::vector<std::size_t> ordonner(const std::vector<PlaceALEcran>& places);

// The widgets of `fenetre` that Tab can reach now (shown, enabled, taking the focus by Tab, not
// handing it to a proxy), in reading order over `volets`: a widget belongs to the first pane that
// holds it, else to the pane under its centre, else it comes after every pane.
[[nodiscard]] QList<QWidget*> arrets(QWidget& fenetre, const QList<QWidget*>& volets);

// Moves the focus of `fenetre` to the place after the one that has it (before it, `suivant` false),
// round from the last to the first, and brings it into view within the scroll areas that hold it.
// False when the focus is on none of the places: the caller then goes its own way.
bool avancer(QWidget& fenetre, const QList<QWidget*>& volets, bool suivant);

} // namespace OrdreDeLecture
