// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Threads/FilPrincipal.h"

#include <QThreadPool>

#include <coroutine>
#include <optional>
#include <type_traits>
#include <utility>

// `co_await horsDuFilPrincipal(travail)` runs `travail` on the process's worker pool and resumes
// the awaiting main-thread coroutine on the main thread with its result. For blocking calls such
// as those of PVClient; `travail` must not throw.
template <class F, class R = std::invoke_result_t<F&>>
auto horsDuFilPrincipal(F travail)
{
    struct Attente {
        F travail;
        std::optional<R> resultat;

        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> suite)
        {
            // The awaiter lives in the suspended frame until the resumption.
            QThreadPool::globalInstance()->start([this, suite] {
                resultat.emplace(travail());
                FilPrincipal::executer([suite] { suite.resume(); });
            });
        }
        R await_resume() { return std::move(*resultat); }
    };
    return Attente{std::move(travail), std::nullopt};
}
