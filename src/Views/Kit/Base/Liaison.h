// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <utility>

// A two-way binding to a value a view edits but does not own (a field of a photo, a list held by
// a screen): `lire` gives the current value, `ecrire` replaces it. A view that captures a binding
// keeps reaching the object it was made for, even after the view has been handed another one.
template <typename T>
struct Liaison {
    std::function<T()> lire;
    std::function<void(const T&)> ecrire;

    // A binding to a variable that outlives it.
    [[nodiscard]] static Liaison vers(T& variable)
    {
        return {[&variable] { return variable; }, [&variable](const T& valeur) { variable = valeur; }};
    }
};
