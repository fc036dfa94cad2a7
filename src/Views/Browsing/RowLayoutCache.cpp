// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/RowLayoutCache.h"

#include <algorithm>

const QList<JustifiedRows::Row>& RowLayoutCache::lookup(
    const QList<std::shared_ptr<Photo>>& photos, double largeur, double cible)
{
    const auto memesPhotos = [&] {
        return keys.size() == photos.size()
            && std::equal(keys.cbegin(), keys.cend(), photos.cbegin(),
                [](const Photo* cle, const std::shared_ptr<Photo>& photo) { return cle == photo.get(); });
    };
    if (largeur == width && cible == targetHeight && generation == dimensionsGeneration && memesPhotos())
        return rows;

    keys.clear();
    keys.reserve(photos.size());
    for (const auto& photo : photos)
        keys.push_back(photo.get());
    width = largeur;
    targetHeight = cible;
    generation = dimensionsGeneration;
    rows = JustifiedRows::layout(photos, largeur, cible, espacement, retrait);
    return rows;
}
