// SPDX-License-Identifier: GPL-3.0-or-later
#include "CheminDuProgramme.h"

const char* cheminDuProgramme() { return PICTAVO_PROGRAMME; }
