// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/RestaurationsDeLInspecteur.h"

#include "Library/Photos/Enregistrement.h"
#include "Library/Photos/PhotosAvecIdentifiants.h"
#include "Models/Records/Photo.h"

namespace {

// The photo of the identifier, or none when it is gone or cannot be read (a failed read is
// reported as a failed save, as the generic restores do).
std::shared_ptr<Photo> photoDe(const QUuid& identifiant, ModelContext& contexte, bool& lue)
{
    const auto photos = photosAvecIdentifiants({identifiant}, contexte);
    // A failed read and a photo that is gone both return null; only `lue` tells the caller which
    // it was.
    lue = static_cast<bool>(photos);
    if (!photos) {
        Enregistrement::signalerEchec(photos.echec().message);
        return nullptr;
    }
    // An empty list is a successful read, so `lue` stays true beside the null result.
    return photos->isEmpty() ? nullptr : photos->front();
}

} // namespace

void restaurerCategories(
    const QUuid& identifiant, const QString& principale, const QString& secondaire, ModelContext& contexte)
{
    bool lue = false;
    if (const auto photo = photoDe(identifiant, contexte, lue)) {
        photo->setPrimaryCategory(principale);
        photo->setSecondaryCategory(secondaire);
    }
    // Tests the read and not the photo: when the photo is gone the context is still saved, but
    // after a failed read, already reported by photoDe(), no save follows.
    if (lue)
        Enregistrement::save(contexte);
}

void restaurerMotsCles(const QUuid& identifiant, void (Photo::*setter)(const QStringList&), const QStringList& liste,
    const QStringList& manuels, ModelContext& contexte)
{
    bool lue = false;
    // Null stands for a photo gone as well as a failed read, and neither leads to a save here.
    const auto photo = photoDe(identifiant, contexte, lue);
    if (!photo)
        return;
    ((*photo).*setter)(liste);
    photo->setManualTags(manuels);
    Enregistrement::save(contexte);
}

void restaurerDate(
    const std::optional<QDateTime>& date, bool incertaine, const QUuid& identifiant, ModelContext& contexte)
{
    bool lue = false;
    const auto photo = photoDe(identifiant, contexte, lue);
    if (!photo)
        return;
    // An empty date is passed on as it is.
    photo->setDateTaken(date);
    photo->setDateIsUncertain(incertaine);
    Enregistrement::save(contexte);
}
