// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/SuiviDeLaPhotoMontree.h"

#include "Views/Inspector/EditionsDUnePhoto.h"
#include "platform/Observation/SuiviContinu.h"

// Moves a row's tracker from photo to photo on the signal photoChangee. A null or unchanged photo
// is ignored; otherwise `photo` is replaced before the new tracker starts, so `relire` first runs
// on the new photo.
void suivreLaPhotoMontree(
    QObject* rangee, EditionsDUnePhoto& editions, std::shared_ptr<Photo>& photo, const std::function<void()>& relire)
{
    // Shared with the handler, which can thus delete the first tracker although it is assigned
    // after the connection.
    auto suivi = std::make_shared<SuiviContinu*>(nullptr);
    QObject::connect(&editions, &EditionsDUnePhoto::photoChangee, rangee, [rangee, &editions, &photo, relire, suivi] {
        if (!editions.photo() || editions.photo() == photo)
            return;
        photo = editions.photo();
        delete *suivi;
        *suivi = suivreEnContinu(rangee, relire);
    });
    *suivi = suivreEnContinu(rangee, relire);
}
