// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Threads/TachePrincipale.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QTest>

#include <exception>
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

// Turns the main loop until `attendu` (a QCoro::Task, a TachePrincipale, a QFuture...) ends,
// then gives its result or throws its exception. QCoro::waitFor never returns from a task that
// ends with an exception; this does. Ends the program after `limiteMs` (60 s unless given) so that
// a fault hangs no run.
template <class Attendu>
auto finDe(Attendu&& attendu, int limiteMs = 60000)
{
    using Valeur = typename ValeurAttendue<std::remove_cvref_t<Attendu>>::type;
    struct Issue {
        bool finie = false;
        std::optional<std::conditional_t<std::is_void_v<Valeur>, bool, Valeur>> valeur;
        std::exception_ptr erreur;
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
    };
    auto lecture = lire(attendu, issue);
    if (!QTest::qWaitFor([&] { return issue.finie; }, limiteMs))
        qFatal("The awaited task did not end within %d ms", limiteMs);
    if (issue.erreur)
        std::rethrow_exception(issue.erreur);
    if constexpr (!std::is_void_v<Valeur>)
        return std::move(*issue.valeur);
}
