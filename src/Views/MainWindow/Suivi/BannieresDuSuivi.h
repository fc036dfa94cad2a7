// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Files/Renommage/RenameService.h"
#include "Views/MainWindow/RootView.h"

// The banners of the relinking and of the renames, their texts translated at the call.
namespace BannieresDuSuivi {

// The outcome of relinking `total` photos of which `trouvees` found their file; `nom` is the
// file name of the one photo when the list held only one.
[[nodiscard]] RootView::Banner reliaison(int trouvees, int total, const QString& nom);

// The outcome of a rename of files: the photos and files done, then the failures (at most three
// names); an error exactly when something failed.
[[nodiscard]] RootView::Banner renommage(const RenameService::Bilan& bilan);

// A rename of one photo that cannot go ahead: its file name and the reason.
[[nodiscard]] RootView::Banner renommageImpossible(const QString& fichier, const QString& raison);

// `nombre` photos moved to the batch named `nom`.
[[nodiscard]] RootView::Banner lotRenomme(int nombre, const QString& nom);

} // namespace BannieresDuSuivi
