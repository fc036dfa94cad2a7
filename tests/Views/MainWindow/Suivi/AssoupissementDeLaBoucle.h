// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Threads/FilPrincipal.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>

// Runs the main loop until it has nothing left to do and is about to sleep, then once more for
// what that moment queued: what a user's burst of events ends with. processEvents() alone never
// lets the loop sleep.
inline void laisserLaBoucleSAssoupir()
{
    QEventLoop boucle;
    QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &boucle,
        [&boucle] { FilPrincipal::plusTard([&boucle] { boucle.quit(); }); }, Qt::SingleShotConnection);
    boucle.exec();
}
