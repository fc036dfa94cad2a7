// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>

class QString;
class QWidget;

// The sizes of windows kept inside the available area of the screen they open on (the screen
// less the desktop's panels), so that no window runs off a small or a scaled screen: a window
// keeps its own size where the area holds it, and takes the area where it does not.
namespace PlaceDansLEcran {

// `voulue` on each side that the area, less the window's frame `cadre`, holds; on a side that it
// does not hold, the area's size less the frame. Without an area, `voulue`.
[[nodiscard]] QSize borner(QSize voulue, std::optional<QRect> zone, QMargins cadre = {});

// The available area of the screen of `widget`'s window (before it is shown: the screen of its
// parent's window), else of the primary screen; none without a screen.
[[nodiscard]] std::optional<QRect> zoneDe(const QWidget* widget);

// The frame the desktop draws around `widget`'s window (title bar, borders), once that window has
// been shown; before, the frame of its parent's window, else of another shown window of the
// program; none when no frame is known.
[[nodiscard]] QMargins cadreDe(const QWidget* widget);

// `voulue` bounded for the window of `widget`: borner with its screen's area and its frame.
[[nodiscard]] QSize pour(const QWidget* widget, QSize voulue);

// The width a dialog of `widget` takes so that the desktop's title bar shows `titre` whole: the
// title in the application's font made bold, with room for the frame's icon and buttons, kept
// within the available area of its screen.
inline constexpr int placeDesBoutonsDuCadre = 128;
[[nodiscard]] int largeurPourLeTitre(const QWidget* widget, const QString& titre);

// Where the frame rectangle `cadre` goes to lie inside `zone`: moved the least, the left and the top
// edge winning when it is larger than the area.
[[nodiscard]] QPoint dansLaZone(const QRect& cadre, const QRect& zone);

// Calls `ajuster` each time the frame that the desktop draws around the window `fenetre` changes.
// The frame is known only once the desktop has framed the shown window: a size or a place chosen
// before may then take the window past its screen's area.
void suivreLeCadre(QWidget* fenetre, std::function<void()> ajuster);

// Moves the window `fenetre` inside its screen's available area when its frame runs past it.
void ramenerDansLaZone(QWidget* fenetre);

} // namespace PlaceDansLEcran
