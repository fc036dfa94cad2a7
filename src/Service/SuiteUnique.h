// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Threads/FilPrincipal.h"

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

// A value awaited by one main-thread coroutine and given once: the first `tenir` wins, later ones
// do nothing. The waiting coroutine resumes on a later turn of the main loop, never inside the
// call that gave the value (which may be a callback of a window or a web view). Main thread only.
template <class T>
class SuiteUnique {
    struct Etat {
        std::optional<T> valeur;
        std::coroutine_handle<> attente;
    };

public:
    SuiteUnique() : etat(std::make_shared<Etat>()) {}

    // Gives the value; false when one was already given.
    bool tenir(const T& valeur) const
    {
        if (etat->valeur)
            return false;
            // GCC 12 inlines the copy of a Resultat's variant here and warns that its inactive
            // alternative may be read uninitialised: it never is (the copy visits the active one).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
        etat->valeur.emplace(valeur);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        if (const auto attente = std::exchange(etat->attente, {}))
            FilPrincipal::plusTard([attente] { attente.resume(); });
        return true;
    }
    [[nodiscard]] bool tenue() const { return etat->valeur.has_value(); }

    auto operator co_await() const noexcept
    {
        struct Attente {
            std::shared_ptr<Etat> etat;
            bool await_ready() const noexcept { return etat->valeur.has_value(); }
            void await_suspend(std::coroutine_handle<> suite) const { etat->attente = suite; }
            T await_resume() const { return *etat->valeur; }
        };
        return Attente{etat};
    }

private:
    std::shared_ptr<Etat> etat;
};
