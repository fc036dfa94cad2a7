// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program of this build, in absolute form. Alone in its file: the path is the build's, and no
// other file of the benchmarks changes with it.
const char* cheminDuProgramme();
