// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Records/SchemaDeLaBibliotheque.h"

#include "Models/Records/ExportProfile.h"
#include "Models/Records/Photo.h"
#include "Models/Records/Preset.h"

// Builds the schema on first call and returns that same object afterwards; it receives the
// addresses of the record descriptions.
const Schema& schemaDeLaBibliotheque()
{
    static const Schema schema{
        QStringLiteral("1.0.0"), {&Photo::entite(), &Preset::entite(), &ExportProfile::entite()}};
    return schema;
}
