// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

// A piece of work done once, by whichever thread takes it first: a worker ahead of time, or the
// thread that needs it done. The one that `prendre` lets take it does it, then calls `finir`; what
// the work leaves (written before `finir`) is seen by every thread that `attendre` returned to.
// Any thread.
class TravailDUneFois {
public:
    // Whether the caller takes the work: nobody has yet, and nobody gave it up.
    [[nodiscard]] bool prendre();
    // The work taken is done.
    void finir();
    // Returns once the work is done: waits for the work under way; a work nobody has taken is given
    // up (it counts as done, and `prendre` no longer lets anyone take it).
    void attendre();

private:
    enum class Etat : std::uint8_t { libre, pris, fini };
    std::mutex verrou;
    std::condition_variable fin;
    Etat etat = Etat::libre;
};
