// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// What every stored vocabulary shares. Each vocabulary header specialises Vocabulaire<E> with the
// list of its cases in declaration order (`static constexpr std::array cas`) and declares
// `QString rawValue(E)`, the stored form of a case.
template <typename E>
struct Vocabulaire;

// Every case of a vocabulary, in declaration order.
template <typename E>
constexpr const auto& tousLesCas()
{
    return Vocabulaire<E>::cas;
}

// The case whose stored form is exactly `raw` (case-sensitive, nothing trimmed), or none.
template <typename E>
[[nodiscard]] std::optional<E> depuisRawValue(QStringView raw)
{
    for (const E cas : Vocabulaire<E>::cas) {
        if (rawValue(cas) == raw)
            return cas;
    }
    return std::nullopt;
}
