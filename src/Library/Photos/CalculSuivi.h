// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Library/Photos/SignalDeCalcul.h"
#include "platform/Observation/ObservationRegistrar.h"
#include "platform/Threads/FilPrincipal.h"

#include <QtGlobal>

#include <cstddef>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// Keeps one value derived from the library for a view, and computes it again only when needed:
// when it is asked for another key (the inputs observation cannot see), or when observable state
// that the computation read has changed since. Readers of valeur() depend on `signal`, which moves
// when the kept value goes stale. All calls on the main thread; only the change handlers may run
// elsewhere, and they hand the invalidation to the main thread.
//
// `Cle` needs ==; `Valeur` is any movable value.
template <class Cle, class Valeur>
class CalculSuivi {
public:
    CalculSuivi() = default;
    CalculSuivi(const CalculSuivi&) = delete;
    CalculSuivi& operator=(const CalculSuivi&) = delete;

    // The value for `cle`. `calcul()` returns a full value; `increment(cleGardee, valeurGardee)`,
    // when given, returns std::optional<Valeur>: a value derived from the kept one, or nothing when
    // it cannot be derived. The reference stays valid until the next call.
    template <class Calcul, class Increment = std::nullptr_t>
    const Valeur& valeur(const Cle& cle, Calcul&& calcul, Increment&& increment = nullptr)
    {
        (void)signal_.tours();
        if (juste_ && gardee_ && cle_) {
            if (*cle_ == cle)
                return *gardee_;
            if constexpr (!std::is_same_v<std::decay_t<Increment>, std::nullptr_t>) {
                if (estDonne(increment)) {
                    std::optional<Valeur> derivee = suivre<std::optional<Valeur>>(
                        [&] { return std::optional<Valeur>(increment(*cle_, *gardee_)); }, generation_);
                    if (derivee) {
                        cle_ = cle;
                        gardee_ = std::move(*derivee);
                        ++version_;
                        ++increments_;
                        return *gardee_;
                    }
                }
            }
        }

        ++generation_;
        // Retires the tracking of the previous computation: its handler fires now and, carrying an
        // older generation, changes nothing.
        jeton_.avancer();
        // Stale until the computation has returned (it may throw).
        juste_ = false;
        const qint64 g = generation_;
        Valeur nouvelle = suivre<Valeur>(std::forward<Calcul>(calcul), g);
        cle_ = cle;
        gardee_ = std::move(nouvelle);
        juste_ = true;
        ++version_;
        ++calculs_;
        return *gardee_;
    }

    // Reads `jeton` under observation, then runs `corps`: the body of every tracked computation.
    template <class Corps>
    decltype(auto) observer(Corps&& corps)
    {
        (void)jeton_.tours();
        return std::forward<Corps>(corps)();
    }

    [[nodiscard]] const SignalDeCalcul& signal() const { return signal_; }
    [[nodiscard]] const SignalDeCalcul& jeton() const { return jeton_; }
    [[nodiscard]] const std::optional<Cle>& cle() const { return cle_; }
    [[nodiscard]] const std::optional<Valeur>& gardee() const { return gardee_; }
    [[nodiscard]] bool juste() const { return juste_; }
    [[nodiscard]] qint64 generation() const { return generation_; }
    [[nodiscard]] qint64 version() const { return version_; }
    [[nodiscard]] qint64 calculs() const { return calculs_; }
    [[nodiscard]] qint64 increments() const { return increments_; }

private:
    template <class F>
    static bool estDonne(const F& f)
    {
        if constexpr (std::is_constructible_v<bool, const F&>)
            return static_cast<bool>(f);
        else
            return true;
    }

    // Runs `corps` under one-shot tracking; the first change of anything it read invalidates the
    // value of generation `g`, on the main thread, if this memo still exists.
    template <class R, class Corps>
    R suivre(Corps&& corps, qint64 g)
    {
        std::optional<R> resultat;
        suivreLesChangements([&] { resultat.emplace(observer(corps)); },
            [faible = std::weak_ptr<CalculSuivi*>(vivant_), g] {
                FilPrincipal::executer([faible, g] {
                    if (const auto memo = faible.lock())
                        (*memo)->invalider(g);
                });
            });
        return std::move(*resultat);
    }

    void invalider(qint64 generation)
    {
        if (generation != generation_ || !juste_)
            return;
        juste_ = false;
        signal_.avancer();
    }

    SignalDeCalcul signal_;
    SignalDeCalcul jeton_;
    std::optional<Cle> cle_;
    std::optional<Valeur> gardee_;
    bool juste_ = false;
    qint64 generation_ = 0;
    qint64 version_ = 0;
    qint64 calculs_ = 0;
    qint64 increments_ = 0;
    // What the change handlers hold on to: gone with the memo, so a late handler does nothing.
    const std::shared_ptr<CalculSuivi*> vivant_ = std::make_shared<CalculSuivi*>(this);
};
