// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <memory>

// A serial context that runs work at given moments of a steady clock: one piece of work at a time,
// in the order of their moments, and of their arrival for the same moment. Tests give a clock of
// their own that they move on by hand.
class Echeancier {
public:
    using Instant = std::chrono::steady_clock::time_point;

    virtual ~Echeancier();

    [[nodiscard]] virtual Instant maintenant() const = 0;

    // Runs `travail` in the context once `moment` has come, as soon as possible when it has passed.
    // May be called from any thread. `travail` must not throw. Work still waiting when the
    // scheduler is destroyed is dropped without running.
    virtual void programmer(Instant moment, std::function<void()> travail) = 0;

    // A scheduler with a thread of its own, on the system's steady clock.
    [[nodiscard]] static std::unique_ptr<Echeancier> surUnFilDedie();
};
