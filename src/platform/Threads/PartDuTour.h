// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Threads/Horloge.h"

// One slice of a long work done on the main thread between turns of its event loop, held to the
// share of the turn that such slices may take together with whatever else the turn does. Each
// work runs a slice, pauses and runs again; the wake-ups of several of them that come due together
// are run in one pass of the loop, back to back, often after other work of that turn (a page
// built, a paint), and each slice would then hold the loop its whole budget on top of them. The
// budget of a slice is counted from the start of the first slice of the same turn, less the
// processor time the turn had used before that slice (the loop's wait uses none): a later slice
// gets what was left, and is spent at once when nothing was (its work still does one step, so
// that it moves on). A turn ends when the loop is about to wait for events. Main thread.
class PartDuTour {
public:
    explicit PartDuTour(Horloge::Duree budget, Horloge& horloge = Horloge::systeme());

    // Whether the slice has used its share: the work stops after the step it is doing.
    [[nodiscard]] bool epuisee() const { return horloge.maintenant() >= echeance; }

    // How many turns the loop has ended so far (for tests).
    [[nodiscard]] static quint64 toursFinis();

    // The processor time of the main thread, read as a turn ends and as a slice begins: the
    // thread's own, unless a test gives one of its own (null puts the thread's back).
    using Processeur = std::chrono::nanoseconds (*)();
    static void mesurerAvec(Processeur processeur);

private:
    Horloge& horloge;
    Horloge::Instant echeance;
};
