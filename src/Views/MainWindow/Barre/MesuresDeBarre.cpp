// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Barre/MesuresDeBarre.h"

#include <algorithm>

namespace MesuresDeBarre {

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

} // namespace MesuresDeBarre
