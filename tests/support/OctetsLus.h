// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// Bytes this process has read from files and pipes so far, every thread included (the kernel's
// count, rchar of /proc/self/io); -1 when the kernel gives none. A test that must not read a file
// whole compares it before and after, rather than timing the work.
[[nodiscard]] qint64 octetsLusParLeProcessus();
