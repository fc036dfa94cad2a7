// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The folder where the build draws the tutorial's demo photos, where the program finds them before
// it is installed; empty in a build that names none. Alone in its file: the folder is the build's,
// and no other file of the program changes with it.
QString dossierDeDemoDeLaConstruction();
