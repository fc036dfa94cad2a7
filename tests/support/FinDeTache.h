// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Threads/TachePrincipale.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QTest>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

template <class T>
struct ValeurAttendue;
template <class T>
struct ValeurAttendue<QCoro::Task<T>> {
    using type = T;
};
template <class T>
struct ValeurAttendue<QFuture<T>> {
    using type = T;
};
template <class T>
struct ValeurAttendue<TachePrincipale<T>> {
    using type = T;
};

// Runs `attendu` (a QCoro::Task, a TachePrincipale, a QFuture...) to its end while `attendre` turns
// the main loop, then gives its result or throws its exception. `attendre(finie, quandFinie)` returns
// once `finie` holds; it may set `quandFinie`, called as the task ends, to wake a loop that sleeps.
template <class Attendu, class Attente>
auto finDeTacheAvec(Attendu&& attendu, Attente&& attendre)
{
    using Valeur = typename ValeurAttendue<std::remove_cvref_t<Attendu>>::type;
    struct Issue {
        bool finie = false;
        std::optional<std::conditional_t<std::is_void_v<Valeur>, bool, Valeur>> valeur;
        std::exception_ptr erreur;
        std::function<void()> quandFinie;
    } issue;
    const auto lire = [](std::remove_reference_t<Attendu>& a, Issue& issue) -> QCoro::Task<void> {
        try {
            if constexpr (std::is_void_v<Valeur>) {
                co_await a;
                issue.valeur = true;
            } else {
                issue.valeur.emplace(co_await a);
            }
        } catch (...) {
            issue.erreur = std::current_exception();
        }
        issue.finie = true;
        if (issue.quandFinie)
            issue.quandFinie();
    };
    auto lecture = lire(attendu, issue);
    attendre(static_cast<const bool&>(issue.finie), issue.quandFinie);
    if (issue.erreur)
        std::rethrow_exception(issue.erreur);
    if constexpr (!std::is_void_v<Valeur>)
        return std::move(*issue.valeur);
}

// Turns the main loop until `attendu` ends, then gives its result or throws its exception.
// QCoro::waitFor never returns from a task that ends with an exception; this does. Ends the
// program after `limiteMs` (60 s unless given) so that a fault hangs no run.
template <class Attendu>
auto finDe(Attendu&& attendu, int limiteMs = 60000)
{
    return finDeTacheAvec(std::forward<Attendu>(attendu), [limiteMs](const bool& finie, std::function<void()>&) {
        if (!QTest::qWaitFor([&] { return finie; }, limiteMs))
            qFatal("The awaited task did not end within %d ms", limiteMs);
    });
}
