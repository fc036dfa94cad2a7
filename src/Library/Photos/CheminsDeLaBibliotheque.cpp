// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Photos/CheminsDeLaBibliotheque.h"

#include "Models/Records/Photo.h"
#include "platform/Store/ModelContext.h"

QList<CheminsDUnePhoto> cheminsDeLaBibliotheque(ModelContext& contexte)
{
    // Three columns only: no photo record is made or registered for the comparison.
    const auto lignes = contexte.fetchValues<Photo>(
        {QStringLiteral("identifier"), QStringLiteral("filePath"), QStringLiteral("companionPath")});
    QList<CheminsDUnePhoto> chemins;
    chemins.reserve(lignes.size());
    for (const auto& ligne : lignes)
        chemins.push_back({ligne[0].toUuid(), ligne[1].toString(), ligne[2].toString()});
    return chemins;
}
