// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Memoire/Allocateur.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void Allocateur::regler()
{
#if defined(__GLIBC__)
    // A refusal leaves the allocator as it was: slower to answer at times, never wrong.
    (void)mallopt(M_MXFAST, 0);
#endif
}
