// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Barre/MesuresDeBarre.h"

#include <algorithm>

namespace MesuresDeBarre {

// Computes the bar's widths by plain arithmetic. `disposer` starts from the wanted widths,
// measures their total with `largeurOccupee`, then takes the excess from one part after another.
double largeurDeRecherche(double w, double g)
{
    return std::min(std::max(w - 400 - 2 * g, 170.0), 360.0);
}

double largeurDeLaBarre(double g, double s)
{
    return 2 * g + s;
}

double margeDuSymbole(double w)
{
    return std::min(std::max((w - 1100) / 35 + 10, 10.0), 24.0);
}

double largeurOccupee(const Disposition& d, double droite, double symbole)
{
    // `droite` includes the symbol's frame, hence the subtraction when it is hidden.
    return d.espaceGauche + d.gauche + espacement + d.recherche + ecartDuTri + placeDuTri + espacement + d.fin + droite
        - (d.avecSymbole ? 0 : symbole);
}

Disposition disposer(double place, double w, double g, double droite, double symbole, Groupes minimaux)
{
    Disposition d;
    d.recherche = largeurDeRecherche(w, g);
    // A group is never narrower than its buttons with one title unrolled.
    d.gauche = std::max(g - espacement, minimaux.gauche);
    d.fin = std::max(
        largeurDeLaBarre(g, d.recherche) - g - d.recherche - ecartDuTri - placeDuTri - espacement, minimaux.fin);
    // As much room on the left as is taken on the right centres the work bar.
    d.espaceGauche = droite;
    double manque = largeurOccupee(d, droite, symbole) - place;
    const auto ceder = [&manque](double& largeur, double plancher) {
        // An excess of 50 against a width of 190 with a floor of 160 takes 30 and leaves 20 to the
        // next part. No excess takes nothing.
        const double part = std::clamp(manque, 0.0, std::max(largeur - plancher, 0.0));
        largeur -= part;
        manque -= part;
    };
    ceder(d.espaceGauche, 0);
    ceder(d.gauche, minimaux.gauche);
    ceder(d.fin, minimaux.fin);
    ceder(d.recherche, rechercheReduite);
    if (manque > 0)
        d.avecSymbole = false;
    return d;
}

} // namespace MesuresDeBarre
