// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoro/QCoroTask>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

// Runs `travail` (which must not throw) on a thread of its own and waits for its end without
// blocking the calling thread, whose event loop must run. When `limite` passes first,
// `interrompre` is called (on the calling thread) and must make `travail` end soon. Returns
// whether the limit passed.
[[nodiscard]] QCoro::Task<bool> attendreAvecDelai(
    std::function<void()> travail, std::chrono::milliseconds limite, std::function<void()> interrompre);

// The failure of a server that does not answer within a limit: `reseau`, "Le serveur ne répond
// plus." in the interface language.
[[noreturn]] void serveurMuet();

// Runs a blocking request under a time limit: its value, or its failure, or serveurMuet() once
// `interrompre` has made it end after `limite`.
//
// GCC 12 destroys twice a temporary with a destructor (a lambda's closure, a std::function)
// passed to a coroutine inside a co_await expression: callers pass named objects, moved.
template <typename Travail>
QCoro::Task<std::invoke_result_t<Travail&>> avecDelai(
    std::chrono::milliseconds limite, std::function<void()> interrompre, Travail travail)
{
    using Resultat = std::invoke_result_t<Travail&>;
    struct Fin {
        std::conditional_t<std::is_void_v<Resultat>, bool, std::optional<Resultat>> valeur{};
        std::exception_ptr erreur;
    };
    auto fin = std::make_shared<Fin>();
    std::function<void()> enveloppe = [fin, travail = std::move(travail)]() mutable {
        try {
            if constexpr (std::is_void_v<Resultat>)
                travail();
            else
                fin->valeur.emplace(travail());
        } catch (...) {
            fin->erreur = std::current_exception();
        }
    };
    const bool depasse = co_await attendreAvecDelai(std::move(enveloppe), limite, std::move(interrompre));
    if (depasse)
        serveurMuet();
    if (fin->erreur)
        std::rethrow_exception(fin->erreur);
    if constexpr (!std::is_void_v<Resultat>)
        co_return std::move(*fin->valeur);
}
