// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// Bytes this process has read from files and pipes so far, all threads together (the kernel's
// count, rchar of /proc/self/io); -1 when the kernel gives none. Tests that a reading is bounded
// compare two of them rather than time it.
qint64 octetsLus();
