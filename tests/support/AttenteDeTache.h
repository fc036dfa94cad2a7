// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoro/QCoroTask>
#include <QTest>

#include <optional>
#include <type_traits>

namespace AttenteDeTacheDetail {
template <class T, class V>
QCoro::Task<void> lire(QCoro::Task<T>& tache, std::optional<V>& valeur)
{
    if constexpr (std::is_void_v<T>) {
        co_await tache;
        valeur = true;
    } else {
        valeur.emplace(co_await tache);
    }
}
} // namespace AttenteDeTacheDetail

// Turns the main loop until a main-thread task ends, and gives its result (QCoro::waitFor needs
// a default-constructible result). Ends the program after 30 s, so that a fault hangs no run.
template <class T>
T attendreLaFin(QCoro::Task<T> tache)
{
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> valeur;
    auto lecture = AttenteDeTacheDetail::lire(tache, valeur);
    if (!QTest::qWaitFor([&] { return valeur.has_value(); }, 30000))
        qFatal("An awaited task did not end within 30 s");
    if constexpr (!std::is_void_v<T>)
        return std::move(*valeur);
}
