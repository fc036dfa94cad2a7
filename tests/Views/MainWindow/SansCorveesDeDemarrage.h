// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/Suivi/SuiviDeLaFenetre.h"

// For a window over photos whose files are not on disk, with no service to answer: no start-up
// chore, no check of the files on coming back. Call it before the window is first shown.
inline void sansCorveesDeDemarrage(FenetrePrincipale& fenetre)
{
    fenetre.suivi().sansCorvees();
}
