// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Tutoriel/AncresDuContenu.h"

#include "Views/Browsing/ColonneDeGauche.h"
#include "Views/Inspector/InspectorView.h"
#include "Views/MainWindow/AncresDuTutoriel.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"

// Ties tutorial steps to the live widgets of the window. The first three are taken by reference
// and must exist; the place of the help button may be null, and `aide` is then not registered
// here.
void inscrireLesAncresDuContenu(FenetrePrincipale& fenetre, AncresDuTutoriel& ancres)
{
    ancres.inscrire(EtapeTutoriel::colonne, &fenetre.colonne());
    ancres.inscrire(EtapeTutoriel::grille, &fenetre.panneauDeLaGrille());
    ancres.inscrire(EtapeTutoriel::panneau, &fenetre.inspecteur());
    if (QWidget* aide = fenetre.colonne().placeDeLAide())
        ancres.inscrire(EtapeTutoriel::aide, aide);
}
