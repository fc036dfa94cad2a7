// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/RevisionsDesVignettes.h"

#include "Library/Vignettes/Vignettes.h"
#include "Models/Records/Photo.h"
#include "Views/Browsing/PreviewLoader.h"
#include "Views/Browsing/ThumbnailCache.h"

// Drops a photo's stored images, then raises its revision and announces it, so that views know to
// ask again.
RevisionsDesVignettes& RevisionsDesVignettes::partage()
{
    static auto* const instance = new RevisionsDesVignettes;
    return *instance;
}

int RevisionsDesVignettes::numero(const QUuid& identifiant) const
{
    return numeros_.value(identifiant, 0);
}

void RevisionsDesVignettes::invalider(const Photo& photo)
{
    const QUuid identifiant = photo.identifier();
    ThumbnailCache::remove(photo);
    PreviewLoader::partage().remove(identifiant);
    supprimerLesVignettes({identifiant});
    const int nouveau = numero(identifiant) + 1;
    numeros_.insert(identifiant, nouveau);
    // Emitted last: a slot called directly finds the old images already dropped and numero()
    // returning the new value, 1 after a first invalidation.
    Q_EMIT revisionRelevee(identifiant, nouveau);
}
