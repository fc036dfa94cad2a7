// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

class AppSettings;
class Bibliotheque;
class ModelContext;
class PVAccount;
class QWidget;

// The program's main window: the main window's content as a top-level window titled "Pictavo",
// at least 1100 × 700, over the standard user defaults, the user's tags and the system clock. Its
// open-window action brings the main window forward ("principale") or opens the settings window
// ("settings") over it, or brings it forward when it is open. `erreurDOuverture`: the failure of
// the library's store at this start, if any.
[[nodiscard]] QWidget* nouvelleFenetrePrincipale(Bibliotheque& bibliotheque, ModelContext& contexte,
    AppSettings& settings, PVAccount& compte, const std::optional<QString>& erreurDOuverture);
