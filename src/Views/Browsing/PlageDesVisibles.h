// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// One run of rows of the visible list that goes in or out, as shown.
struct PlageDesVisibles {
    qsizetype premiere = 0;
    qsizetype nombre = 0;
    bool entree = true;
};
