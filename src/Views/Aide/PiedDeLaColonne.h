// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class BoutonAide;
class ColonneDeGauche;
class LiensLegaux;
class RootView;

// What the main window puts at the foot of its left column: the help button, whose entries start
// the tutorial at its first step (etapeTutoriel) and ask for the support form (showAide), and the
// legal links, which ask for their page (pageLegale).
struct PiedDeLaColonne {
    BoutonAide* aide;
    LiensLegaux* liens;
};

PiedDeLaColonne garnirLePiedDeLaColonne(ColonneDeGauche& colonne, RootView& etat);
