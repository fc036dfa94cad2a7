// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sending/ErreurDEnvoi.h"
#include "support/FinDeTache.h"

#include <optional>
#include <ostream>

// The send error a destination's operation ends with, or none when it succeeds.
template <typename T>
std::optional<ErreurDEnvoi> echecDe(QCoro::Task<T>&& tache)
{
    try {
        if constexpr (std::is_void_v<T>)
            finDe(std::move(tache));
        else
            (void)finDe(std::move(tache));
    } catch (const ErreurDEnvoi& erreur) {
        return erreur;
    }
    return std::nullopt;
}

// How a failed expectation shows a send error.
inline void PrintTo(const ErreurDEnvoi& erreur, std::ostream* sortie)
{
    *sortie << "ErreurDEnvoi(" << int(erreur.cas()) << ", \"" << erreur.message().toStdString() << "\")";
}
