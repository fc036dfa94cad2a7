// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDeadlineTimer>

#include <functional>

// The work of batch operations over many photos (a batch edit, its undo, its redo), run on the main
// thread a slice at a time between turns of the event loop, one work after the other in the order
// they were queued: an undo queued while its edit is still being applied or saved runs once the
// edit's work has ended (a batch edit's ends at its next slice, stopped by its undo). A work is called again and again with the time its slice may take (it does at
// least one step each time) until it returns true, its save included; it handles its own failures.
// Anything that must see the photos as the queued works leave them (quitting, a replay rebased over
// other writes, a write of the background) finishes them first with terminer(). Main thread only.
namespace FileDesLots {

using Travail = std::function<bool(const QDeadlineTimer& limite)>;

// How long one slice may hold the main thread.
constexpr qint64 trancheMs = 4;

// Queues `travail`; its first slice runs at a later turn of the loop, after the works queued before.
void ajouter(Travail travail);
// Runs every queued work to its end now. Does nothing when called from within a work.
void terminer();
// No work queued or under way.
[[nodiscard]] bool estVide();

} // namespace FileDesLots
