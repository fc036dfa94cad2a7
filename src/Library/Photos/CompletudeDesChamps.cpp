// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Photos/CompletudeDesChamps.h"

#include "Models/Langues/FicheDeLangue.h"
#include "Models/Records/Photo.h"
#include "Models/Vocabulaires/MetadataLanguage.h"

namespace {

bool lieuCoherent(const Photo& photo)
{
    if (!photo.city().isEmpty())
        return !photo.region().isEmpty() && !photo.country().isEmpty() && !photo.codePays().isEmpty();
    if (photo.country().isEmpty())
        return true;
    return !photo.codePays().isEmpty();
}

} // namespace

bool estComplete(const Photo& photo, MetadataLanguage langue)
{
    const FicheDeLangue fiche = photo.fiche(langue);
    if (fiche.titre.isEmpty() || fiche.legende.isEmpty() || fiche.motsCles.isEmpty())
        return false;
    if (photo.primaryCategory().isEmpty() || photo.secondaryCategory().isEmpty())
        return false;
    return lieuCoherent(photo);
}
