// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Photos/PhotosAvecIdentifiants.h"

#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/ModelContext.h"

// Turns a fetch that throws into a returned result: a storage error becomes an Echec with its code
// and message, while any other exception still reaches the caller.
Resultat<QList<std::shared_ptr<Photo>>> photosAvecIdentifiants(const QSet<QUuid>& identifiants, ModelContext& contexte)
{
    if (identifiants.isEmpty())
        return QList<std::shared_ptr<Photo>>();
    try {
        return contexte.fetch<Photo>(identifiants);
    } catch (const ErreurDeStockage& erreur) {
        return Echec{erreur.codeSQLite, erreur.message};
    }
}
