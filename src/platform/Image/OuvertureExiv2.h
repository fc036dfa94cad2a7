// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Private to src/platform/Image: the one way a file reaches the metadata library's parsers.

#include "platform/Image/ErreurDImage.h"

#include <QByteArray>
#include <QString>

#include <exiv2/image.hpp>

#include <memory>

namespace OuvertureExiv2 {

using ImageExiv2 = std::unique_ptr<Exiv2::Image>;

// The image of a file, once its content shows one of the types read here: JPEG, TIFF (and the
// camera raw formats built on it), Photoshop, and the raw formats the library knows by their own
// signature (CRW, CR2, MRW, RAF, ORF, RW2 and CR3, the last an ISO media file of brand "crx ").
// Every other content (video and audio containers above all, whatever the file's name) is
// refused as formatIllisible before any parser of the library sees it. Metadata not yet read.
[[nodiscard]] ResultatDImage<ImageExiv2> ouvrir(const QString& chemin);
[[nodiscard]] ResultatDImage<ImageExiv2> ouvrir(const QByteArray& octets);

// True when the content of the file may be given to another reader of camera raw files: no type
// of the library claims it, or it is one of the types above. False for the library's other types
// (its video containers above all), and when the file cannot be opened.
[[nodiscard]] bool lisibleAilleurs(const QString& chemin);

// The library's type number when it is one of the types above; 0 (none) otherwise. `debut` is
// the start of the content (at least its first 12 bytes).
[[nodiscard]] int typeAccepte(int typeDeLaBibliotheque, const QByteArray& debut);

} // namespace OuvertureExiv2
