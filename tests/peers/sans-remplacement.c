// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded into a test server (LD_PRELOAD), makes rename(2) refuse a new name that is taken, as on
// the systems whose rename never replaces a file: the server then refuses an RNTO onto an existing
// name and allows one onto a free name.
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>

int rename(const char* ancien, const char* nouveau)
{
    return renameat2(AT_FDCWD, ancien, AT_FDCWD, nouveau, RENAME_NOREPLACE);
}
