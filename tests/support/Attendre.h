// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>

// Waits for a coroutine in a nested event loop and gives its value, or throws what it threw.
// QCoro::waitFor of the QCoro version we build with loses the exception of a failed coroutine and
// never returns.
template <typename T>
T attendre(QCoro::Task<T>&& tache)
{
    std::exception_ptr erreur;
    using Valeur = std::conditional_t<std::is_void_v<T>, bool, std::optional<T>>;
    auto enveloppe = [](QCoro::Task<T> t, std::exception_ptr& e) -> QCoro::Task<Valeur> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(t);
                co_return true;
            } else {
                co_return co_await std::move(t);
            }
        } catch (...) {
            e = std::current_exception();
        }
        co_return Valeur{};
    };
    Valeur valeur = QCoro::waitFor(enveloppe(std::move(tache), erreur));
    if (erreur)
        std::rethrow_exception(erreur);
    if constexpr (!std::is_void_v<T>)
        return std::move(*valeur);
}
