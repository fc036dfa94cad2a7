// SPDX-License-Identifier: GPL-3.0-or-later
#include "Runs/PhotosEnVol.h"

#include "Library/Photos/PhotosAvecIdentifiants.h"
#include "Models/Records/Photo.h"
#include "Runs/LotRetenu.h"

#include <QSet>

// Compares the batch's in-flight list with what the library returns, and hands the difference to
// liberer before returning the photos found.
std::optional<QList<std::shared_ptr<Photo>>> photosEnVol(
    const LotRetenu& lot, ModelContext& contexte, const std::function<void(const QUuid&)>& liberer)
{
    if (!lot.ferme)
        return std::nullopt;
    const auto trouvees = photosAvecIdentifiants(QSet<QUuid>(lot.enVol.cbegin(), lot.enVol.cend()), contexte);
    if (!trouvees)
        return std::nullopt; // unread, nothing is dropped: the next pass tries again
    QSet<QUuid> presentes;
    for (const auto& photo : *trouvees)
        presentes.insert(photo->identifier());
    // Walks the record passed in: liberer may rewrite the stored list but must not change
    // lot.enVol during this loop.
    for (const QUuid& id : lot.enVol) {
        if (!presentes.contains(id))
            liberer(id);
    }
    return *trouvees;
}
