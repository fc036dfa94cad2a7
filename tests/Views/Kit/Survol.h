// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QEnterEvent>
#include <QWidget>

// The pointer arriving over a widget and leaving it, as the window system tells the widget: Qt
// marks the widget as under the mouse, then sends the event.
inline void entrer(QWidget& vue)
{
    vue.setAttribute(Qt::WA_UnderMouse, true);
    QEnterEvent entree(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(&vue, &entree);
}

inline void sortir(QWidget& vue)
{
    vue.setAttribute(Qt::WA_UnderMouse, false);
    QEvent sortie(QEvent::Leave);
    QCoreApplication::sendEvent(&vue, &sortie);
}
