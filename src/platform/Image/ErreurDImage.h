// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Result/Resultat.h"

#include <QString>

#include <cstdint>

// Why an image file could not be opened, read or written. The user text is the caller's.
struct ErreurDImage {
    enum class Cause : std::uint8_t {
        fichierInaccessible,   // the file could not be read from disk (missing, no rights, I/O error)
        formatIllisible,       // not an image of a known type, a damaged one, or a Photoshop large
                               // document (PSB), which the metadata library cannot rewrite
        sansMetadonnees,       // the image type cannot carry the metadata written here
        ecritureRefusee,       // the metadata could not be put into the image
        metadonneesIllisibles, // the file's metadata could not be read whole: a rewrite would
                               // lose what was not read (the description names the part)
        imageAbimee,           // the file opened, but its structure is damaged where the rewrite
                               // has to go through it
        sansPlace,             // the HEIF file's item table leaves no room for a larger XMP packet
        destinationEnEchec,    // the new file could not be written
    };

    Cause cause = Cause::formatIllisible;
    // The library's or the system's own description, untranslated.
    QString description;

    bool operator==(const ErreurDImage&) const = default;
};

template <typename T>
using ResultatDImage = Resultat<T, ErreurDImage>;
