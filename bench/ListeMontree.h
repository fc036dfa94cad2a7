// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Browsing/MemoListes.h"
#include "Views/Browsing/ModeleDeLaGrille.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"
#include "Views/MainWindow/RootView.h"

// The grid shows the visible list of the window's present state (in a library of many photos, a
// new list is built off the main thread and shown when it comes).
[[nodiscard]] inline bool listeMontree(FenetrePrincipale& fenetre)
{
    const MemoListes& memo = fenetre.etat().memo();
    const auto& gardee = memo.visiblesGardees();
    return gardee.juste() && gardee.cle() == memo.cleDesVisibles(fenetre.etat().entrees())
        && fenetre.panneauDeLaGrille().modele().liste().ids == gardee.gardee()->ids;
}
