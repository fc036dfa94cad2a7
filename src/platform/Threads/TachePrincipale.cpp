// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Threads/TachePrincipale.h"

#include "platform/Threads/FilPrincipal.h"

void Cession::await_suspend(std::coroutine_handle<> suite) const
{
    FilPrincipal::plusTard([suite] { suite.resume(); });
}
