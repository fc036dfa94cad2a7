// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <optional>

class MetadonneesDImage;

// How large the XMP packet of some metadata comes out where a file format bounds it.
namespace TailleDuPaquetXMP {

// The largest packet one JPEG APP1 segment carries: 65535 bytes of segment less its length field
// and the XMP signature "http://ns.adobe.com/xap/1.0/" with its NUL.
inline constexpr qsizetype maximumDansUnJPEG = 65535 - 2 - 29;

// The size of the standard packet the JPEG writer makes of these metadata (compact, without
// padding), less what it leaves in the file's extended packet; none when the library cannot make
// one.
[[nodiscard]] std::optional<qsizetype> dansUnJPEG(const MetadonneesDImage& metadonnees);

} // namespace TailleDuPaquetXMP
