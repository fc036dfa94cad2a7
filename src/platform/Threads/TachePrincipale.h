// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Uses Store: the model actor owns a container's background context.

#include "platform/Threads/Annulation.h"

#include <QCoro/QCoroTask>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <vector>

// A main-thread task: a coroutine (QCoro::Task) that runs on the main thread and leaves it only
// while it awaits: worker work (surUnFil, FileSerie, ActeurDeModele), a sleep (dormir), a turn of
// the event loop (ceder). The handle starts it, cancels it and lets other tasks await its end.
//
// The body is a callable taking the task's std::stop_token and returning a QCoro::Task<T>; it runs
// at once, up to its first suspension. The handle keeps the body (and what it captured) alive for
// as long as the coroutine runs, even after the handle is gone. A cancelled body sees the stop at
// its next await (or its own check) and ends with TacheAnnulee. Destroying the handle cancels the
// task, like std::jthread. Main thread only.
template <class T = void>
class TachePrincipale {
    struct Etat {
        std::stop_source source;
        bool finie = false;
        std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> valeur;
        std::exception_ptr erreur;
        std::vector<std::coroutine_handle<>> attentes;

        void terminer()
        {
            finie = true;
            for (auto suite : std::exchange(attentes, {}))
                suite.resume();
        }
    };

public:
    template <class Corps>
    explicit TachePrincipale(Corps corps) : etat(std::make_shared<Etat>())
    {
        conduire(etat, std::move(corps));
    }
    ~TachePrincipale()
    {
        if (etat)
            etat->source.request_stop();
    }
    TachePrincipale(TachePrincipale&&) noexcept = default;
    // The task that was held is cancelled, as when its handle is destroyed.
    TachePrincipale& operator=(TachePrincipale&& autre) noexcept
    {
        if (this != &autre) {
            if (etat)
                etat->source.request_stop();
            etat = std::move(autre.etat);
        }
        return *this;
    }

    void annuler() { etat->source.request_stop(); }
    [[nodiscard]] std::stop_token jeton() const { return etat->source.get_token(); }
    [[nodiscard]] bool estFinie() const { return etat->finie; }
    // True once finished by a cancellation (TacheAnnulee).
    [[nodiscard]] bool aEteAnnulee() const
    {
        if (!etat->erreur)
            return false;
        try {
            std::rethrow_exception(etat->erreur);
        } catch (const TacheAnnulee&) {
            return true;
        } catch (...) {
            return false;
        }
    }

    // `co_await tache` waits for the end and gives the body's result or throws its exception.
    auto operator co_await() const noexcept
    {
        struct Attente {
            std::shared_ptr<Etat> etat;
            bool await_ready() const noexcept { return etat->finie; }
            void await_suspend(std::coroutine_handle<> suite) { etat->attentes.push_back(suite); }
            T await_resume() const
            {
                if (etat->erreur)
                    std::rethrow_exception(etat->erreur);
                if constexpr (!std::is_void_v<T>)
                    return *etat->valeur;
            }
        };
        return Attente{etat};
    }

private:
    // The frame holds the body and the state: both outlive the handle when they must.
    template <class Corps>
    static QCoro::Task<void> conduire(std::shared_ptr<Etat> etat, Corps corps)
    {
        try {
            // Named: GCC 12 mishandles temporaries with destructors inside a co_await.
            std::stop_token jeton = etat->source.get_token();
            auto tache = corps(std::move(jeton));
            if constexpr (std::is_void_v<T>) {
                co_await tache;
                etat->valeur = true;
            } else {
                etat->valeur = co_await tache;
            }
        } catch (...) {
            etat->erreur = std::current_exception();
        }
        etat->terminer();
    }

    std::shared_ptr<Etat> etat;
};

// `co_await ceder()` lets the main loop run what waits on it (events, queued calls, timers that
// fell due, other tasks) and resumes the task on a later turn.
struct Cession {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> suite) const;
    void await_resume() const noexcept {}
};
[[nodiscard]] inline Cession ceder()
{
    return {};
}
