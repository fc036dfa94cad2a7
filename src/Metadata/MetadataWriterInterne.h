// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Metadata/AlternativesDeLangue.h"
#include "Metadata/MetadataWriter.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

struct ProprietesDImage;

// What the writer's own files share.
namespace MetadataWriter::Interne {

// The file being rewritten, as read before the write.
struct FichierSource {
    const QByteArray* octets = nullptr;             // the whole file; none when it could not be read
    QString type;                                   // content type identifier
    const MetadonneesDImage* metadonnees = nullptr; // its XMP; none when it has none
    const ProprietesDImage* proprietes = nullptr;
};

// The record the application stored in the file last time, completed from its pv:Langues.
[[nodiscard]] std::optional<EditorialPayload> recordPrecedent(const MetadonneesDImage* metadonnees);

// Sets every value of the photo into `destination` (a copy of the file's metadata) and plans
// the language alternatives; may set the photo's preserved file name.
[[nodiscard]] std::optional<AlternativesParPropriete> poserLesValeurs(Photo& photo, const JeuDeChamps& jeu,
    const ReglesDeTexte& regles, const FichierSource& fichier, MetadonneesDImage& destination);

// writeInPlace, with `apresLaCopie` (when not empty) called on the new file's bytes once the image
// layer has made them, before they are completed and checked: the seam through which tests damage
// the copy.
[[nodiscard]] WriteResult ecrireSurPlace(Photo& photo, const QString& chemin, const ReglesDeTexte& regles,
    const JeuDeChamps& jeu, const std::function<void(QByteArray& copie)>& apresLaCopie);

} // namespace MetadataWriter::Interne
