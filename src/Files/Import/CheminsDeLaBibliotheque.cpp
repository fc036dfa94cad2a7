// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/Import/CheminsDeLaBibliotheque.h"

#include "Models/Records/Photo.h"
#include "platform/Store/ModelContext.h"

// Lists the identifier, file path and companion path of each photo fetched from the context, in
// the order of the fetch.
QList<CheminsDUnePhoto> cheminsDeLaBibliotheque(ModelContext& contexte)
{
    QList<CheminsDUnePhoto> chemins;
    for (const auto& photo : contexte.fetch<Photo>())
        chemins.push_back({photo->identifier(), photo->filePath(), photo->companionPath()});
    return chemins;
}
