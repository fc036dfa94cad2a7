// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/FinDeTache.h"

#include <QEventLoop>
#include <QTimer>

// As finDe, but the main loop sleeps until an event comes instead of polling every 10 ms: a
// benchmark then times the work, not the polling. Ends the program after `limiteMs`.
template <class Attendu>
auto finBloquante(Attendu&& attendu, int limiteMs = 60000)
{
    return finDeTacheAvec(
        std::forward<Attendu>(attendu), [limiteMs](const bool& finie, std::function<void()>& quandFinie) {
            if (finie)
                return;
            QEventLoop boucle;
            quandFinie = [&boucle] { boucle.quit(); };
            QTimer limite;
            limite.setSingleShot(true);
            QObject::connect(&limite, &QTimer::timeout, &boucle, &QEventLoop::quit);
            limite.start(limiteMs);
            boucle.exec();
            quandFinie = nullptr;
            if (!finie)
                qFatal("The awaited task did not end within %d ms", limiteMs);
        });
}
