// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Threads/TachePrincipale.h"

#include "platform/Threads/FilPrincipal.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimerEvent>

#include <deque>
#include <utility>

namespace {

// Wakes the tasks that yielded from a timer of no delay, on the main thread: the loop runs first
// what was posted before and every timer that fell due meanwhile. A posted call would not do: with
// GLib's loop, while posted events keep coming, timers run one turn in two, after every posted
// call of the turn, so a task that works in slices held a window's repaint or a typing delay over
// two of its slices (tasks reading ahead in turns, over four).
class Reveil : public QObject {
public:
    using QObject::QObject;

    static Reveil* duFilPrincipal()
    {
        static QPointer<Reveil> reveil;
        if (!FilPrincipal::estCourant())
            return nullptr;
        if (!reveil)
            reveil = new Reveil(QCoreApplication::instance());
        return reveil;
    }

    void attendre(std::coroutine_handle<> suite)
    {
        enAttente.push_back(suite);
        armer();
    }

protected:
    void timerEvent(QTimerEvent* evenement) override
    {
        if (evenement->timerId() != minuterie) {
            QObject::timerEvent(evenement);
            return;
        }
        killTimer(std::exchange(minuterie, 0));
        // The tasks that yielded before this turn, one at a time; those that yield again wait for
        // the next turn, after the timers that fell due meanwhile. The timer is armed again before
        // each wakes while others wait: one that runs a loop of its own (a dialog) leaves them to
        // that loop, not stranded until it ends.
        for (std::size_t n = enAttente.size(); n > 0 && !enAttente.empty(); --n) {
            const std::coroutine_handle<> suite = enAttente.front();
            enAttente.pop_front();
            if (!enAttente.empty())
                armer();
            suite.resume();
        }
        if (enAttente.empty() && minuterie != 0)
            killTimer(std::exchange(minuterie, 0));
    }

private:
    void armer()
    {
        if (minuterie == 0)
            minuterie = startTimer(0, Qt::PreciseTimer);
    }

    std::deque<std::coroutine_handle<>> enAttente;
    int minuterie = 0;
};

} // namespace

void Cession::await_suspend(std::coroutine_handle<> suite) const
{
    if (Reveil* reveil = Reveil::duFilPrincipal())
        reveil->attendre(suite);
    else
        FilPrincipal::plusTard([suite] { suite.resume(); });
}
