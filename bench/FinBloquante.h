// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/FinDeTache.h"

#include <QEventLoop>
#include <QTimer>

// As finDe, but the main loop sleeps until an event comes instead of polling every 10 ms: a
// benchmark then times the work, not the polling. Ends the program after `limiteMs`.
template <class Attendu>
auto finBloquante(Attendu&& attendu, int limiteMs = 60000)
{
    using Valeur = typename ValeurAttendue<std::remove_cvref_t<Attendu>>::type;
    struct Issue {
        bool finie = false;
        std::optional<std::conditional_t<std::is_void_v<Valeur>, bool, Valeur>> valeur;
        std::exception_ptr erreur;
    } issue;
    QEventLoop boucle;
    const auto lire = [](std::remove_reference_t<Attendu>& a, Issue& issue, QEventLoop& boucle) -> QCoro::Task<void> {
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
        boucle.quit();
    };
    auto lecture = lire(attendu, issue, boucle);
    if (!issue.finie) {
        QTimer limite;
        limite.setSingleShot(true);
        QObject::connect(&limite, &QTimer::timeout, &boucle, &QEventLoop::quit);
        limite.start(limiteMs);
        boucle.exec();
        if (!issue.finie)
            qFatal("The awaited task did not end within %d ms", limiteMs);
    }
    if (issue.erreur)
        std::rethrow_exception(issue.erreur);
    if constexpr (!std::is_void_v<Valeur>)
        return std::move(*issue.valeur);
}
