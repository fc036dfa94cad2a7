// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <utility>
#include <variant>

// A value, or the reason why there is none.
template <typename T, typename Echec>
class Resultat {
public:
    // The alternative is chosen by position: index 0 is the value, index 1 the reason, and
    // aUneValeur() relies on it.
    Resultat(T valeur) : contenu_(std::in_place_index<0>, std::move(valeur)) {}
    Resultat(Echec echec) : contenu_(std::in_place_index<1>, std::move(echec)) {}

    [[nodiscard]] bool aUneValeur() const { return contenu_.index() == 0; }
    explicit operator bool() const { return aUneValeur(); }

    // Only when aUneValeur().
    [[nodiscard]] const T& operator*() const& { return std::get<0>(contenu_); }
    [[nodiscard]] T& operator*() & { return std::get<0>(contenu_); }
    // Refers into the expiring result: take the value before the full expression ends.
    [[nodiscard]] T&& operator*() && { return std::get<0>(std::move(contenu_)); }
    const T* operator->() const { return &std::get<0>(contenu_); }
    // Like the other accessors, throws std::bad_variant_access when the other alternative is held.
    T* operator->() { return &std::get<0>(contenu_); }

    // Only when !aUneValeur().
    [[nodiscard]] const Echec& echec() const { return std::get<1>(contenu_); }

private:
    std::variant<T, Echec> contenu_;
};
