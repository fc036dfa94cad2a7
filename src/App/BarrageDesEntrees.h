// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

// While it lives, the user's input to a window goes nowhere: clicks, keys and the shortcuts they
// would trigger, the wheel, drops and context menus are dropped before any widget of the window,
// its menus or its actions sees them, and the busy pointer shows. The window keeps its look and its
// focus, and paints as usual.
//
// Only the `parcourables` (and their children), when given, can still be looked through and chosen
// in: the wheel scrolls them, the mouse's buttons act in them (clicks, drags, double-clicks), and
// while one holds the focus the keys that move through it reach it (arrows, Page Up and Down, Home,
// End and Space, with or without Shift). A text field among them takes what is typed without Ctrl,
// Alt or Meta, and its own editing keys (undo, cut, copy, paste, Select All of its text). Their
// context menus and every shortcut stay refused, and nothing can be dropped. Main thread.
class BarrageDesEntrees : public QObject {
public:
    explicit BarrageDesEntrees(QWidget& fenetre, const QList<QWidget*>& parcourables = {});
    ~BarrageDesEntrees() override;
    BarrageDesEntrees(const BarrageDesEntrees&) = delete;
    BarrageDesEntrees& operator=(const BarrageDesEntrees&) = delete;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    // `objet` is the window or one of its descendants (its menus and actions included).
    [[nodiscard]] bool dansLaFenetre(const QObject* objet) const;
    // `objet` is one of the `parcourables` or one of their children.
    [[nodiscard]] bool dansLeParcourable(const QObject* objet) const;
    // The key may reach the widget that has the focus.
    [[nodiscard]] bool touchePermise(const QKeyEvent& touche) const;
    // The window system's event to a native window: whether it goes on to the widgets.
    [[nodiscard]] bool laisserALaFenetreNative(QObject* natif, QEvent* evenement);

    QPointer<QWidget> fenetre;
    QList<QPointer<QWidget>> parcourables;
    // A button was pressed within the `parcourables` and is not yet released everywhere: its release
    // goes to it wherever the pointer is, as the widget that took the press expects.
    bool appuiDansLeParcourable = false;
};
