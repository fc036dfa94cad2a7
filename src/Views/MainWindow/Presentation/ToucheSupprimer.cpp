// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Presentation/ToucheSupprimer.h"

#include "Views/Browsing/MemoListes.h"
#include "Views/MainWindow/RootView.h"

// Requests a removal by filling `pendingRemoval`, which raises the confirmation step; a request
// already waiting is not replaced.
void toucheSupprimer(RootView& etat)
{
    if (!etat.pendingRemoval().isEmpty())
        return;
    const auto selectionnees = etat.memo().selectionAffichee(etat.entrees());
    if (!selectionnees.isEmpty())
        etat.setPendingRemoval(selectionnees);
}
