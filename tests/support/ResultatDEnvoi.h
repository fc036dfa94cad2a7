// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sending/ErreurDEnvoi.h"
#include "support/FinDeTache.h"

#include <gtest/gtest.h>

// How long one operation of a destination may take before the test ends: a send of tens of
// megabytes to a Python peer on a machine busy with other builds takes minutes.
inline constexpr int limiteDUneOperationMs = 300'000;

// Waits for a destination operation that must succeed; a send error fails the test with its case
// and text, then goes on up.
template <typename T>
T reussir(QCoro::Task<T>&& tache)
{
    try {
        return finDe(std::move(tache), limiteDUneOperationMs);
    } catch (const ErreurDEnvoi& e) {
        ADD_FAILURE() << "send error " << int(e.cas()) << ": " << e.texte().toStdString();
        throw;
    }
}

// The send error of an operation that must fail (`operation` makes its task).
ErreurDEnvoi echecDe(auto&& operation)
{
    try {
        finDe(operation(), limiteDUneOperationMs);
    } catch (const ErreurDEnvoi& e) {
        return e;
    }
    ADD_FAILURE() << "the operation succeeded";
    return ErreurDEnvoi::autre({});
}
