// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/OngletsDesReglages.h"

#include "Views/Settings/CategorySettings.h"
#include "Views/Settings/CharacterSettings.h"
#include "Views/Settings/Compte/AccountSettings.h"
#include "Views/Settings/GenerationSettings.h"
#include "Views/Settings/PageVideDesReglages.h"

// Turns a settings tag into its position in the tab bar, and into a new page. The two numbers
// differ: tag 5 sits at position 4, so a tag must not be used as an index.
int indexDeLOnglet(int tag)
{
    for (std::size_t i = 0; i < ongletsDesReglages.size(); ++i)
        if (ongletsDesReglages[i].tag == tag)
            return int(i);
    return -1;
}

QWidget* nouvellePageDesReglages(int tag, const ContexteDesPages& contexte)
{
    switch (tag) {
    case 0: return new AccountSettings(contexte.compte);
    case 1: return new GenerationSettings(contexte.settings, contexte.compte);
    case 2: return new CategorySettings;
    case 3: return new CharacterSettings(contexte.settings);
    // An empty std::function throws when called, hence the test before it.
    case 5: return contexte.pageInterface ? contexte.pageInterface() : new PageVideDesReglages;
    default: return new PageVideDesReglages;
    }
}
