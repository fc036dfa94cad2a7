// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/BarrageDesEntrees.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

BarrageDesEntrees::BarrageDesEntrees(QWidget& fenetre, const QList<QWidget*>& parcourables) : fenetre(&fenetre)
{
    for (QWidget* parcourable : parcourables)
        if (parcourable)
            this->parcourables.append(parcourable);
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

bool BarrageDesEntrees::dansLeParcourable(const QObject* objet) const
{
    for (; objet != nullptr; objet = objet->parent())
        for (const QPointer<QWidget>& parcourable : parcourables)
            if (parcourable && objet == parcourable)
                return true;
    return false;
}

bool BarrageDesEntrees::touchePermise(const QKeyEvent& touche) const
{
    const QWidget* focus = QApplication::focusWidget();
    if (!dansLeParcourable(focus))
        return false;
    // A field's own editing keys (undo, cut, copy, paste, select its text, move by word) act on its
    // text alone: the field takes them before any shortcut, as when nothing is held back.
    if (qobject_cast<const QLineEdit*>(focus) != nullptr) {
        for (const QKeySequence::StandardKey cle : {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut,
                 QKeySequence::Copy, QKeySequence::Paste, QKeySequence::SelectAll, QKeySequence::MoveToNextWord,
                 QKeySequence::MoveToPreviousWord, QKeySequence::SelectNextWord, QKeySequence::SelectPreviousWord,
                 QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord})
            if (touche.matches(cle))
                return true;
    }
    // Ctrl, Alt and Meta make commands (Select All among them), which act on more than is shown.
    if ((touche.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != Qt::NoModifier)
        return false;
    // A field: the keys edit the text.
    if (qobject_cast<const QLineEdit*>(focus) != nullptr)
        return true;
    switch (touche.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Space: return true;
    default: return false; // Delete and Backspace among them
    }
}

bool BarrageDesEntrees::laisserALaFenetreNative(QObject* natif, QEvent* evenement)
{
    // The window system's input reaches the native window first, before the widget under the
    // pointer takes the focus: stopped there, a click moves nothing. Only the window's own surface
    // (not its menus) leads to the areas that stay open.
    const bool principale = !parcourables.isEmpty() && fenetre && natif == fenetre->windowHandle();
    switch (evenement->type()) {
    case QEvent::Wheel: return !parcourables.isEmpty(); // decided over the widget under the pointer
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (!principale)
            return false;
        const auto* souris = static_cast<const QMouseEvent*>(evenement);
        if (!dansLeParcourable(fenetre->childAt(souris->position().toPoint())))
            return false;
        appuiDansLeParcourable = true;
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!principale || !appuiDansLeParcourable)
            return false;
        if (static_cast<const QMouseEvent*>(evenement)->buttons() == Qt::NoButton)
            appuiDansLeParcourable = false;
        return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: return principale && touchePermise(*static_cast<const QKeyEvent*>(evenement));
    default: return false;
    }
}

bool BarrageDesEntrees::eventFilter(QObject* objet, QEvent* evenement)
{
    switch (evenement->type()) {
    case QEvent::ShortcutOverride:
        // Taken as the widget's own key: no shortcut is looked for, and the key itself is dropped
        // below unless it may reach the widget.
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
    case QEvent::Wheel:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (!dansLaFenetre(objet))
            return false;
        if (qobject_cast<const QWindow*>(objet) != nullptr)
            return !laisserALaFenetreNative(objet, evenement);
        if (!dansLeParcourable(objet))
            return true;
        if (evenement->type() == QEvent::KeyPress || evenement->type() == QEvent::KeyRelease)
            return !touchePermise(*static_cast<const QKeyEvent*>(evenement));
        return false;
    case QEvent::Shortcut:
    case QEvent::Drop:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress: return dansLaFenetre(objet);
    default: return false;
    }
}
