// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Metadata/AlternativesDeLangue.h"
#include "Metadata/MetadataWriter.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class RemplacementDeFichier;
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

// writeInPlace, with `apresLaCopie` (when not empty) called on the new bytes (the whole file, or a
// JPEG file's rewritten header when only its header is rewritten) once the image
// layer has made them, before they are completed and checked: the seam through which tests damage
// the copy.
[[nodiscard]] WriteResult ecrireSurPlace(Photo& photo, const QString& chemin, const ReglesDeTexte& regles,
    const JeuDeChamps& jeu, const std::function<void(QByteArray& copie)>& apresLaCopie);

// An in-place write whose new file is written and checked: either its outcome (`remplacement`
// empty), or the replacement left to finish, which makes the outcome `written` or a failure.
struct EcritureEnCours {
    WriteResult resultat;
    std::shared_ptr<RemplacementDeFichier> remplacement;
};

// ecrireSurPlace up to the new file written beside the original, its writeback started; the
// original is still untouched. achever() ends it, on any thread.
// A JPEG file of a plain layout has its header alone read and rewritten, its image data copied
// by the kernel; any other file (or any file, with `fichierEntier`) is read and rewritten whole.
// Both roads make the same bytes.
[[nodiscard]] EcritureEnCours commencerSurPlace(Photo& photo, const QString& chemin, const ReglesDeTexte& regles,
    const JeuDeChamps& jeu, const std::function<void(QByteArray& copie)>& apresLaCopie = {},
    bool fichierEntier = false);

// Waits for the new file to be on the disk and puts it in the original's place.
[[nodiscard]] WriteResult achever(RemplacementDeFichier& remplacement);

} // namespace MetadataWriter::Interne
