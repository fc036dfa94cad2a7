// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Langues/FicheDeLangue.h"
#include "Models/Records/Photo.h"
#include "platform/Store/ModelContext.h"

#include <QString>

#include <memory>

// Photos of the job sheets' tests, inserted in a context: plain ones, and ones complete in English.
inline std::shared_ptr<Photo> photoDeTest(ModelContext& contexte, const QString& nom, const QString& dossier = {})
{
    const QString chemin
        = dossier.isEmpty() ? QString(QStringLiteral("/nulle/part/") + nom) : QString(dossier + u'/' + nom);
    auto photo = std::make_shared<Photo>(nom, chemin, nom.section(u'.', -1));
    contexte.insert(photo);
    return photo;
}

// Title, caption, one keyword and both categories in English; no place.
inline void completerEnAnglais(Photo& photo)
{
    photo.setTitre(QStringLiteral("Port"));
    photo.setCaptionEN(QStringLiteral("Boats in the harbour"));
    photo.setTagsEN({QStringLiteral("boat")});
    photo.setPrimaryCategory(QStringLiteral("01000000"));
    photo.setSecondaryCategory(QStringLiteral("01001000"));
}
