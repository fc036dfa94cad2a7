// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Service/PVError.h"

#include <type_traits>
#include <utility>
#include <variant>

// The value an operation of the service gives, or the error it failed with.
template <class T>
class ResultatDuService {
public:
    ResultatDuService(T valeur)
        : contenu(std::in_place_index<0>, std::move(valeur)) {} // NOLINT(google-explicit-constructor)
    ResultatDuService(PVError erreur)
        : contenu(std::in_place_index<1>, std::move(erreur)) {} // NOLINT(google-explicit-constructor)

    [[nodiscard]] bool reussi() const { return contenu.index() == 0; }
    [[nodiscard]] const T& valeur() const { return std::get<0>(contenu); }
    [[nodiscard]] T& valeur() { return std::get<0>(contenu); }
    [[nodiscard]] const PVError& erreur() const { return std::get<1>(contenu); }

    // The result of `suite` on the value, or this error unchanged.
    template <class F>
    [[nodiscard]] auto ensuite(F&& suite) const -> std::invoke_result_t<F, const T&>
    {
        if (!reussi())
            return erreur();
        return std::forward<F>(suite)(valeur());
    }

private:
    std::variant<T, PVError> contenu;
};
