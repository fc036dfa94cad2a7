// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// What the job of one photo in an analysis or translation run came to.
enum class SorteDIssue : std::uint8_t {
    success,   // the service answered: the answer is to be applied
    failure,   // the photo failed with a message
    fatal,     // the service refused in a way that stops the run
    perdue,    // the request may have been charged without its answer; with a run-stopping
               // message when the connection is lost
    cancelled, // not sent because the run stopped
};
