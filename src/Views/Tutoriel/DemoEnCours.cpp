// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Tutoriel/DemoEnCours.h"

#include "Library/Photos/Bibliotheque.h"
#include "Views/MainWindow/RootView.h"

// Reads both conditions from the root view at each call and keeps no state.
bool demoEnCours(const RootView& etat)
{
    return etat.etapeTutoriel().has_value() && etat.bibliotheque().photos().isEmpty();
}
