// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/SuiviDuTheme.h"

#include "Models/Reglages/AppSettings.h"
#include "Views/Kit/Base/PaletteDeLApplication.h"
#include "Views/Settings/ThemeDuSysteme.h"
#include "platform/Observation/SuiviContinu.h"

#include <QApplication>

// Picks the appearance from the setting first, then the portal, then the palette found at
// construction, and installs it. The one method serves both the portal's changes and
// suivreEnContinu. duBureau is read in the initialiser list because appliquer later replaces the
// application palette it comes from.
SuiviDuTheme::SuiviDuTheme(AppSettings& settings, ThemeDuSysteme& systeme, QObject* parent)
    : QObject(parent), settings(settings), systeme(systeme), duBureau(apparenceDe(QApplication::palette()))
{
    connect(&systeme, &ThemeDuSysteme::changee, this, &SuiviDuTheme::appliquer);
    suivreEnContinu(this, [this] { appliquer(); });
}

void SuiviDuTheme::appliquer()
{
    const auto schema = settings.colorScheme();
    Apparence voulue = duBureau;
    if (schema)
        voulue = *schema == ColorScheme::dark ? Apparence::sombre : Apparence::claire;
    else if (const auto portail = systeme.apparence())
        voulue = *portail;
    apparence_ = voulue;
    appliquerLApparence(voulue);
}
