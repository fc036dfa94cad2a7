// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Sets up the SSH library's logging: errors only, on standard error. The first call in the
// process initialises the library; every call sets the calling thread up too (the library keeps
// its log level per thread). Cheap after the first call; safe on any thread.
void journalisationSSH();
