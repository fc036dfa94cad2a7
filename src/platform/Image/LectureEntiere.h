// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Private to src/platform/Image: whether the metadata library read a file's metadata whole.

#include <QByteArray>
#include <QString>

#include <optional>

namespace Exiv2 {
class Image;
}

// The part of the metadata of `image` (read from `contenu`) that the library found but could not
// decode, and so left out of what it read without an error: "XMP" (any file; TIFF keeps its packet
// in a tag of its own), "EXIF" (JPEG files) or "IPTC" (JPEG, TIFF and Photoshop files); none when
// it read all it found. A rewrite from what was read would replace the part left out: the caller
// refuses it. (The EXIF of other formats is their structure: when it does not decode, the reading
// itself fails.)
[[nodiscard]] std::optional<QString> partieIllisible(const Exiv2::Image& image, const QByteArray& contenu);
