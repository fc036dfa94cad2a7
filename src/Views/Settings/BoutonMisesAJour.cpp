// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/BoutonMisesAJour.h"

#include "Views/Settings/MisesAJour.h"
#include "platform/Observation/SuiviContinu.h"

// An action that runs the user's update check when triggered and is enabled according to
// `peutVerifier`; its title is translated once, at construction, and `misesAJour` must outlive it.
BoutonMisesAJour::BoutonMisesAJour(MisesAJour& misesAJour, LangueInterface langue, QObject* parent)
    : QAction(traduire(QStringLiteral("Rechercher les mises à jour…")), parent), langue_(langue)
{
    // On macOS this role places the action in the application menu.
    setMenuRole(QAction::ApplicationSpecificRole);
    connect(this, &QAction::triggered, this, [&misesAJour] { misesAJour.verifierPourLUtilisateur(); });
    suivreEnContinu(this, [this, &misesAJour] { setEnabled(misesAJour.peutVerifier()); });
}
