// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/MainWindow/RootView.h"

#include <QObject>
#include <QPointer>
#include <QUuid>

class QUndoCommand;
class QUndoStack;

// The banner that reports an operation of the window as the step it registered: once that step is
// undone, the banner, which no longer tells the truth, goes (a redo does not bring it back). A
// banner that has replaced it since, or an operation that registered no step, is left alone.
// Main thread only.
class BanniereDEtape : public QObject {
    Q_OBJECT
public:
    // `pile`: the window's undo stack (none: banners are shown as they are).
    BanniereDEtape(RootView& etat, QUndoStack* pile, QObject* parent = nullptr);

    // Shows `banniere` for the step the stack has just registered, when `etapeInscrite`; else as
    // a plain banner.
    void annoncer(RootView::Banner banniere, bool etapeInscrite);

private:
    void suivreLaPile();

    RootView& etat;
    QPointer<QUndoStack> pile;
    QUuid banniereSuivie;
    const QUndoCommand* etape = nullptr;
};
