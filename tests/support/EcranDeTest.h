// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

// A test case on a screen of a given size and scale. Both are fixed when the platform starts, so
// the case runs again in a new process of this program, on an offscreen screen of `pixels` at
// `echelle`, the environment variable `variable` marking that process:
//
//     if (!surUnEcranDeTest("PICTAVO_PETIT_ECRAN", {1600, 1000}, 2))
//         return;   // it ran in the child; its result is checked here
//     ... the case itself, in the child ...
//
// Returns true in the child, at once; in this process, false once the child has ended, with a
// failure of the case unless the child passed it.
[[nodiscard]] bool surUnEcranDeTest(const char* variable, QSize pixels, int echelle);
// Whether this process is such a child.
[[nodiscard]] bool dansLEnfantDeLEcran(const char* variable);
