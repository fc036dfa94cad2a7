// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Travaux/PlanDeRenommage.h"

namespace PlanDeRenommage {

// Splits the planned projects by their obstacle and sums their files, leaving the input as it is.
// A project without an obstacle whose new name equals the old one lands in neither list, so both
// lists together can be shorter than the plan.
QList<RenameService::Projet> aRenommer(const QList<RenameService::Projet>& projets)
{
    QList<RenameService::Projet> liste;
    for (const auto& projet : projets)
        if (!projet.empechement && projet.nouveau != projet.ancien)
            liste.append(projet);
    return liste;
}

QList<RenameService::Projet> bloques(const QList<RenameService::Projet>& projets)
{
    QList<RenameService::Projet> liste;
    for (const auto& projet : projets)
        if (projet.empechement)
            liste.append(projet);
    return liste;
}

int totalFichiers(const QList<RenameService::Projet>& projets)
{
    int total = 0;
    for (const auto& projet : projets)
        total += projet.fichiers;
    return total;
}

} // namespace PlanDeRenommage
