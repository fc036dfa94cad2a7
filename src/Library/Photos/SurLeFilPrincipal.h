// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Threads/FilPrincipal.h"

#include <functional>
#include <utility>

// Runs `travail` on the main thread: at once when called there, otherwise queued for the main
// loop.
inline void surLeFilPrincipal(std::function<void()> travail)
{
    FilPrincipal::executer(std::move(travail));
}
