// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Fenetres/ApresLeRendu.h"

#include "platform/Threads/FilPrincipal.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <deque>

namespace {

// The actions asked for, in their order. One runs per pass of the loop: several works made a
// slice at a time (pages, rows) take turns instead of adding their slices into one long pass.
// The head runs from a timer, after the timers already due (the paints and clicks of the pass
// come first, and a slice never follows another before the loop has served its timers).
struct FileApresLeRendu {
    std::deque<std::function<void()>> actions;
    bool envoyee = false; // the head is queued for the coming pass
    QMetaObject::Connection connexion;
};

FileApresLeRendu& file()
{
    static FileApresLeRendu f;
    return f;
}

void executerLaPremiere()
{
    FileApresLeRendu& f = file();
    f.envoyee = false;
    if (f.actions.empty())
        return;
    std::function<void()> action = std::move(f.actions.front());
    f.actions.pop_front();
    action();
}

void envoyerLaPremiere()
{
    FileApresLeRendu& f = file();
    if (f.envoyee)
        return;
    if (f.actions.empty()) {
        QObject::disconnect(f.connexion);
        return;
    }
    f.envoyee = true;
    FilPrincipal::apresDelai(1, &executerLaPremiere);
}

} // namespace

void apresLeRendu(std::function<void()> action)
{
    FileApresLeRendu& f = file();
    f.actions.push_back(std::move(action));
    if (f.connexion)
        return;
    auto* application = QCoreApplication::instance();
    auto* distributeur = QAbstractEventDispatcher::instance(application->thread());
    f.connexion
        = QObject::connect(distributeur, &QAbstractEventDispatcher::aboutToBlock, application, &envoyerLaPremiere);
}
