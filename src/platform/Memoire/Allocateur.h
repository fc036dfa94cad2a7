// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The C library's allocator as the program uses it, set once at the start of the process, before
// its threads.
namespace Allocateur {

// Small blocks freed go back to the heap's bins as they are freed, not onto glibc's fast lists:
// those lists are merged back all at once by the next larger request, and after an edit or an undo
// over 100,000 photos has freed millions of small blocks, that merge held the main thread 20-60 ms
// in whatever turn asked next, most often a paint. Each thread's own cache of small blocks stays.
void regler();

} // namespace Allocateur
