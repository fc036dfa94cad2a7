// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <mutex>

// The stop request of one analysis or translation run: raised on the main thread by the stop
// buttons, read by the run's jobs before each request, between retries and before another job, on
// whatever thread they run. Once raised it stays raised; each run gets a fresh flag, so a stop
// asked for one run never reaches the next. Shared by reference between a coordinator and its
// jobs; safe on any thread.
class DrapeauDArret {
public:
    void lever()
    {
        const std::lock_guard garde(verrou);
        leve = true;
    }

    [[nodiscard]] bool estLeve() const
    {
        const std::lock_guard garde(verrou);
        return leve;
    }

private:
    mutable std::mutex verrou;
    bool leve = false;
};
