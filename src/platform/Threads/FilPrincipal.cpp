// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Threads/FilPrincipal.h"

#include "platform/Threads/PassageEntreFils.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace FilPrincipal {

// False while no application object exists: exiger() then ends the program, and executer() hands
// its work to plusTard(), which drops it.
bool estCourant()
{
    auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void exiger(const char* qui)
{
    if (!estCourant())
        qFatal("%s was used outside the main thread", qui);
}

void executer(std::function<void()> travail)
{
    if (estCourant())
        travail();
    else
        plusTard(std::move(travail));
}

void plusTard(std::function<void()> travail)
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return;
    auto passage = std::make_shared<std::function<void()>>(std::move(travail));
    publierLePassage(passage.get());
    QMetaObject::invokeMethod(
        app,
        [passage] {
            recevoirLePassage(passage.get());
            (*passage)();
        },
        Qt::QueuedConnection);
}

void apresDelai(int millisecondes, std::function<void()> travail, const QObject* contexte)
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return;
    // Takes a turn of the event loop first, so the delay counts from then: 100 ms asked for while
    // the main thread is busy for another 50 fires after about 150.
    plusTard(
        [millisecondes, travail = std::move(travail), contexte, garde = QPointer<const QObject>(contexte)]() mutable {
            // The raw pointer only tells that a context was given; garde turns null once it is
            // destroyed.
            if (contexte && !garde)
                return;
            // From here Qt itself drops the call if the context goes.
            QTimer::singleShot(millisecondes, contexte ? contexte : QCoreApplication::instance(), std::move(travail));
        });
}

} // namespace FilPrincipal
