// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Threads/Annulation.h"
#include "platform/Threads/PassageEntreFils.h"

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <concepts>
#include <memory>
#include <stop_token>
#include <type_traits>

// Work handed to worker threads and awaited from a main-thread task: the future that these
// calls return is awaited with `co_await` (QCoro), which resumes the task on the thread that
// awaits, the main thread, with the work's result or its exception.

namespace SurUnFilDetail {

template <class F>
decltype(auto) appeler(F& travail, const std::stop_token& jeton)
{
    if constexpr (std::invocable<F&, std::stop_token>)
        return travail(jeton);
    else
        return travail();
}

template <class F>
using Resultat = std::decay_t<decltype(appeler(std::declval<F&>(), std::declval<const std::stop_token&>()))>;

} // namespace SurUnFilDetail

// Queues `travail` on `pool` and returns the future of its result. `travail` takes no argument,
// or the std::stop_token `jeton` to look at while it runs. Work whose stop was requested before
// it started does not run: its future holds TacheAnnulee (at once when the stop came before the
// call). An exception thrown by the work is kept in the future and thrown again at the await.
template <class F, class R = SurUnFilDetail::Resultat<std::decay_t<F>>>
QFuture<R> surLaReserve(QThreadPool& pool, F&& travail, std::stop_token jeton = {})
{
    struct Etat {
        std::decay_t<F> travail;
        std::stop_token jeton;
        QPromise<R> promesse;
    };
    // Shared: Qt's runnables copy their function, and the work may be move-only.
    auto etat = std::make_shared<Etat>(Etat{std::forward<F>(travail), std::move(jeton), {}});
    QFuture<R> futur = etat->promesse.future();
    etat->promesse.start();
    const auto executer = [etat] {
        recevoirLePassage(etat.get());
        try {
            verifierLAnnulation(etat->jeton);
            if constexpr (std::is_void_v<R>)
                SurUnFilDetail::appeler(etat->travail, etat->jeton);
            else
                etat->promesse.addResult(SurUnFilDetail::appeler(etat->travail, etat->jeton));
        } catch (...) {
            etat->promesse.setException(std::current_exception());
        }
        publierLePassage(etat.get());
        etat->promesse.finish();
    };
    publierLePassage(etat.get());
    if (etat->jeton.stop_requested())
        executer();
    else
        lancerSurLaReserve(pool, executer);
    return futur;
}

// The same on the process-wide pool.
template <class F>
auto surUnFil(F&& travail, std::stop_token jeton = {})
{
    return surLaReserve(*QThreadPool::globalInstance(), std::forward<F>(travail), std::move(jeton));
}
