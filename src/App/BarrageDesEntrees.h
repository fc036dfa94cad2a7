// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// While it lives, the user's input to a window goes nowhere: clicks, keys and the shortcuts they
// would trigger, the wheel, drops and context menus are dropped before any widget of the window,
// its menus or its actions sees them, and the busy pointer shows. The window keeps its look and its
// focus, and paints as usual. Only the wheel over `defilable` (and its children), when given, still
// scrolls it: what is shown can be looked through, nothing can be done to it. Main thread.
class BarrageDesEntrees : public QObject {
public:
    explicit BarrageDesEntrees(QWidget& fenetre, QWidget* defilable = nullptr);
    ~BarrageDesEntrees() override;
    BarrageDesEntrees(const BarrageDesEntrees&) = delete;
    BarrageDesEntrees& operator=(const BarrageDesEntrees&) = delete;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    // `objet` is the window or one of its descendants (its menus and actions included).
    [[nodiscard]] bool dansLaFenetre(const QObject* objet) const;

    // `objet` is `defilable` or one of its children.
    [[nodiscard]] bool dansLeDefilable(const QObject* objet) const;

    QPointer<QWidget> fenetre;
    QPointer<QWidget> defilable;
};
