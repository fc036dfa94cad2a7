// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Files/Renommage/RenameService.h"

#include <QList>

// What the rename sheet derives from the planned projects.
namespace PlanDeRenommage {
// The projects to perform: accepted and giving the file another name, in the order given.
[[nodiscard]] QList<RenameService::Projet> aRenommer(const QList<RenameService::Projet>& projets);
// The projects that must keep their names, with their reason.
[[nodiscard]] QList<RenameService::Projet> bloques(const QList<RenameService::Projet>& projets);
// The files that move with the projects given.
[[nodiscard]] int totalFichiers(const QList<RenameService::Projet>& projets);
} // namespace PlanDeRenommage
