// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Threads/PrioriteDuFil.h"
#include "platform/Threads/SurUnFil.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

// A serial queue: one worker thread, kept for the queue's whole life, that runs the work given
// to it one item at a time in the order it was queued (from any number of threads: each
// producer's items keep their order). Destroying the queue waits for the work already queued.
class FileSerie {
public:
    explicit FileSerie(const QString& nom, QThread::Priority priorite = QThread::InheritPriority);
    // The queue's thread runs its work at that nice value.
    FileSerie(const QString& nom, PrioriteDuFil::Gentillesse gentillesse);
    ~FileSerie();
    FileSerie(const FileSerie&) = delete;
    FileSerie& operator=(const FileSerie&) = delete;

    // Queues work whose end nobody awaits. It must not throw.
    void ajouter(std::function<void()> travail);

    // Queues work and returns the future of its result (see surLaReserve): `co_await` it from a
    // main-thread task.
    template <class F>
    auto executer(F&& travail, std::stop_token jeton = {})
    {
        return surLaReserve(
            *reserve,
            [gentillesse = gentillesse, travail = std::decay_t<F>(std::forward<F>(travail))](
                const std::stop_token& arret) mutable -> decltype(auto) {
                appliquerLaGentillesse(*gentillesse);
                return SurUnFilDetail::appeler(travail, arret);
            },
            std::move(jeton));
    }

    // Blocks until the work queued so far is done. Not from the queue's own thread.
    void attendre();

    [[nodiscard]] QString nom() const;

    // The work that starts from now on runs at that nice value. A thread cannot take a lower one
    // back (see PrioriteDuFil::appliquer): a lower value than the one given before changes nothing.
    void donnerLaGentillesse(PrioriteDuFil::Gentillesse gentillesse);

private:
    // On the queue's thread, before each work (the first one at a value only changes it).
    static void appliquerLaGentillesse(const std::atomic<int>& gentillesse);

    std::unique_ptr<QThreadPool> reserve;
    // Shared with the queued works, which read it as they start: they never reach into the queue
    // itself, which may be going as its last work ends.
    std::shared_ptr<std::atomic<int>> gentillesse;
};
