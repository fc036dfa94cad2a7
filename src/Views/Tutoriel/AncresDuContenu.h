// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class AncresDuTutoriel;
class FenetrePrincipale;

// Registers the main window's content in the tutorial's anchors: the left column (`colonne`), the
// grid pane (`grille`), the inspector column (`panneau`) and the place of the help button at the
// foot of the left column (`aide`). Main thread.
void inscrireLesAncresDuContenu(FenetrePrincipale& fenetre, AncresDuTutoriel& ancres);
