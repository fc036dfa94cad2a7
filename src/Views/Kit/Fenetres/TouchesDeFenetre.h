// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeySequence>

#include <functional>

class QDialog;
class QWidget;

// The keys of the program's secondary windows, as desktop dialogs have them.
namespace TouchesDeFenetre {

// Quit and close, the same on every desktop (the platform's standard keys differ, or lack them).
inline const QKeySequence quitter{Qt::CTRL | Qt::Key_Q};
inline const QKeySequence fermer{Qt::CTRL | Qt::Key_W};

// Quits the program, unless the guard the main window set refuses (it then says why). Every Quit
// of the program (its menu item, Ctrl+Q from any window) comes here. The guard: none lets every quit
// go; it is asked on the main thread and returns whether the quit may go on.
void quitterSiPermis();
void setGardeDeSortie(std::function<bool()> garde);

// Ctrl+W closes the sheet as Escape does (its reject(), which a sheet that must stay open refuses),
// and Ctrl+Q quits the program, as it does from the main window that the sheet blocks.
void pourUneFeuille(QDialog* feuille);

// Escape and Ctrl+W close a window without a cancel button (the settings window), whatever field
// has the focus; a popup open in it takes Escape first.
void pourUneFenetre(QWidget* fenetre);

} // namespace TouchesDeFenetre
