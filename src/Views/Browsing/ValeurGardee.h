// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Library/Photos/SignalDeCalcul.h"
#include "platform/Observation/ObservationRegistrar.h"

#include <QtGlobal>

#include <optional>
#include <utility>

// One value derived from the whole library, kept for one key until its owner says it went stale
// (the owner follows the change feeds: tracking every read of a large library would cost more
// than the value). Readers of valeur() depend on `signal`, which moves when the value goes stale
// or is adjusted in place. Main thread.
template <class Cle, class Valeur>
class ValeurGardee {
public:
    ValeurGardee() = default;
    ValeurGardee(const ValeurGardee&) = delete;
    ValeurGardee& operator=(const ValeurGardee&) = delete;

    // The value for `cle`, computed by `calcul()` (outside any tracking) when the kept one is stale
    // or was made for another key. The reference stays valid until the next call.
    template <class Calcul>
    const Valeur& valeur(const Cle& cle, Calcul&& calcul)
    {
        (void)signal_.tours();
        if (juste_ && cle_ && *cle_ == cle)
            return *gardee_;
        juste_ = false;
        std::optional<Valeur> nouvelle;
        lireSansSuivre([&] { nouvelle.emplace(std::forward<Calcul>(calcul)()); });
        cle_ = cle;
        gardee_ = std::move(nouvelle);
        juste_ = true;
        ++version_;
        ++calculs_;
        return *gardee_;
    }

    // The kept value is stale: the next valeur() computes it again.
    void invalider()
    {
        if (!juste_)
            return;
        juste_ = false;
        signal_.avancer();
    }

    // The kept value, followed in place since it was computed, stands for `cle` too: the next
    // valeur() for that key returns it.
    void reconduire(const Cle& cle)
    {
        if (juste_)
            cle_ = cle;
    }

    // Keeps `valeur`, derived by its owner from the kept one, as the value for `cle`; counted among
    // the computations when it holds what a computation would have given anew (`commeUnCalcul`),
    // not the same content in another arrangement.
    void remplacer(const Cle& cle, Valeur valeur, bool commeUnCalcul = false)
    {
        cle_ = cle;
        gardee_ = std::move(valeur);
        juste_ = true;
        ++version_;
        if (commeUnCalcul)
            ++calculs_;
        signal_.avancer();
    }

    // Changes the kept value in place (a derivation cheaper than a computation), for its key;
    // counted among the computations as remplacer() counts.
    template <class F>
    void ajuster(F&& f, bool commeUnCalcul = false)
    {
        if (!juste_)
            return;
        lireSansSuivre([&] { std::forward<F>(f)(*gardee_); });
        ++version_;
        if (commeUnCalcul)
            ++calculs_;
        signal_.avancer();
    }

    [[nodiscard]] const SignalDeCalcul& signal() const { return signal_; }
    [[nodiscard]] const std::optional<Cle>& cle() const { return cle_; }
    [[nodiscard]] const std::optional<Valeur>& gardee() const { return gardee_; }
    [[nodiscard]] bool juste() const { return juste_; }
    // Values stored so far, computed or adjusted: one state of the value.
    [[nodiscard]] qint64 version() const { return version_; }
    [[nodiscard]] qint64 calculs() const { return calculs_; }

private:
    SignalDeCalcul signal_;
    std::optional<Cle> cle_;
    std::optional<Valeur> gardee_;
    bool juste_ = false;
    qint64 version_ = 0;
    qint64 calculs_ = 0;
};
