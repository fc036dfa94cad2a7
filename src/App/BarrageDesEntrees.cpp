// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/BarrageDesEntrees.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

BarrageDesEntrees::BarrageDesEntrees(QWidget& fenetre, QWidget* defilable) : fenetre(&fenetre), defilable(defilable)
{
    QCoreApplication::instance()->installEventFilter(this);
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
}

BarrageDesEntrees::~BarrageDesEntrees()
{
    QGuiApplication::restoreOverrideCursor();
}

bool BarrageDesEntrees::dansLaFenetre(const QObject* objet) const
{
    if (!fenetre)
        return false;
    // The window system's input reaches the native window first, before the widget under the
    // pointer takes the focus: stopped there, a click moves nothing.
    if (const auto* natif = qobject_cast<const QWindow*>(objet)) {
        for (; natif != nullptr; natif = natif->transientParent())
            if (natif == fenetre->windowHandle())
                return true;
        return false;
    }
    // Through the objects' parents, not the widgets' windows: the menus are windows of their own
    // whose parent is the menu bar, and the actions are no widgets.
    for (; objet != nullptr; objet = objet->parent())
        if (objet == fenetre)
            return true;
    return false;
}

bool BarrageDesEntrees::dansLeDefilable(const QObject* objet) const
{
    if (!defilable)
        return false;
    for (; objet != nullptr; objet = objet->parent())
        if (objet == defilable)
            return true;
    return false;
}

bool BarrageDesEntrees::eventFilter(QObject* objet, QEvent* evenement)
{
    // The wheel goes on from the native window to the widget under the pointer, where it is let
    // through over the scrolling area alone.
    if (evenement->type() == QEvent::Wheel && defilable) {
        if (qobject_cast<const QWindow*>(objet) != nullptr)
            return false;
        if (dansLeDefilable(objet))
            return false;
    }
    switch (evenement->type()) {
    case QEvent::ShortcutOverride:
        // Taken as the widget's own key: no shortcut is looked for, and the key itself is dropped
        // below.
        if (!dansLaFenetre(objet))
            return false;
        evenement->accept();
        return true;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (!dansLaFenetre(objet))
            return false;
        evenement->ignore(); // refused: nothing can be dropped
        return true;
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Drop:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress: return dansLaFenetre(objet);
    default: return false;
    }
}
