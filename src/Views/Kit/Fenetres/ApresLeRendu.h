// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// Runs `action` once on the main thread, after the main event loop has finished the pass in which
// it was asked for: when the loop next goes to wait for events, the action is queued, and it runs
// on a later turn. Actions run in the order asked, one per pass: one asked while others wait runs
// after them, each on a pass of its own. Returns at once; the action never runs during the call.
// Main thread, with the application object made.
void apresLeRendu(std::function<void()> action);
