// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <type_traits>
#include <utility>
#include <variant>

// Why an operation failed, for results that need no reason type of their own: the library's or
// the system's code (SQLite result code, errno...; 0 when there is none) and a description.
struct Echec {
    int code = 0;
    QString message;
    friend bool operator==(const Echec&, const Echec&) = default;
};

// A value, or the reason why there is none. A failure is never flattened into an empty value:
// callers tell "nothing there" from "could not be read".
template <typename T, typename Raison = Echec>
class [[nodiscard]] Resultat {
public:
    Resultat(T valeur) : contenu_(std::in_place_index<0>, std::move(valeur)) {}
    Resultat(Raison echec) : contenu_(std::in_place_index<1>, std::move(echec)) {}

    [[nodiscard]] bool aUneValeur() const { return contenu_.index() == 0; }
    explicit operator bool() const { return aUneValeur(); }

    // Only when aUneValeur(). By value on a temporary, so that `for (x : *f())` does not read a
    // destroyed result.
    [[nodiscard]] const T& operator*() const& { return std::get<0>(contenu_); }
    [[nodiscard]] T& operator*() & { return std::get<0>(contenu_); }
    [[nodiscard]] T operator*() && { return std::get<0>(std::move(contenu_)); }
    const T* operator->() const { return &std::get<0>(contenu_); }
    T* operator->() { return &std::get<0>(contenu_); }
    // The value, or `autre` on failure.
    [[nodiscard]] T valeurOu(T autre) const { return aUneValeur() ? std::get<0>(contenu_) : std::move(autre); }

    // Only when !aUneValeur().
    [[nodiscard]] const Raison& echec() const { return std::get<1>(contenu_); }

    // The result of `suite` on the value, or this failure unchanged.
    template <class F>
    [[nodiscard]] auto ensuite(F&& suite) const -> std::invoke_result_t<F, const T&>
    {
        if (!aUneValeur())
            return echec();
        return std::forward<F>(suite)(std::get<0>(contenu_));
    }

private:
    std::variant<T, Raison> contenu_;
};

// Success without a value, or the reason of the failure.
template <typename Raison>
class [[nodiscard]] Resultat<void, Raison> {
public:
    Resultat() = default;
    Resultat(Raison echec) : raison_(std::move(echec)), rate_(true) {}

    [[nodiscard]] bool aUneValeur() const { return !rate_; }
    explicit operator bool() const { return aUneValeur(); }
    // Only when !aUneValeur().
    [[nodiscard]] const Raison& echec() const { return raison_; }

private:
    Raison raison_{};
    bool rate_ = false;
};
