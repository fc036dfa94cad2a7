// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Private to src/platform/Image: the extended XMP of a JPEG file. A JPEG segment carries at most
// 65504 bytes of XMP; writers put what does not fit into an extended packet, cut into parts of
// their own segments and named by its MD5 digest in the standard packet (xmpNote:HasExtendedXMP).
// The metadata library reads the standard packet only.

#include <QByteArray>

#include <exiv2/xmp_exiv2.hpp>

#include <optional>

namespace XMPEtendu {

// Whether the standard packet names an extended packet.
[[nodiscard]] bool nomme(const Exiv2::XmpData& standard);

// The properties of the extended packet that the JPEG's standard packet names, less those that
// `standard` (what was read of the standard packet) holds itself, which take precedence. None when
// there is none, or when its parts do not give back the packet of that digest, or it does not
// parse.
[[nodiscard]] std::optional<Exiv2::XmpData> lire(const Exiv2::XmpData& standard, const QByteArray& jpeg);

// Whether the JPEG's standard packet (`standard` being what was read of it) names an extended
// packet whose parts are there but that cannot be read back: a part changed or missing, a digest
// that is not the packet's, a packet that does not parse. Other readers put such parts together
// all the same and show what they say; a rewrite from what was read here would drop it.
[[nodiscard]] bool illisible(const Exiv2::XmpData& standard, const QByteArray& jpeg);

// `standard` with the properties of `etendu` it does not hold, and without the name of the
// extended packet: the whole of what the two packets say.
[[nodiscard]] Exiv2::XmpData avec(const Exiv2::XmpData& standard, const Exiv2::XmpData& etendu);

// How `tout` is written into a JPEG: the whole in the standard packet while it fits one segment;
// otherwise the properties that `etenduLu` (what was read of the file's extended packet) holds and
// `tout` still says alike go to a new extended packet, the largest first, until the standard
// packet fits. The title and the caption, whose language alternatives the writer checks in the
// standard packet, stay there.
struct Partage {
    Exiv2::XmpData standard; // names the extended packet when there is one
    QByteArray etendu;       // empty when every property stays in the standard packet
    QByteArray guid;         // its MD5 digest, 32 upper-case hexadecimal digits
};
[[nodiscard]] Partage partager(const Exiv2::XmpData& tout, const Exiv2::XmpData& etenduLu);

// The size of the packet the library's JPEG writer makes of `xmp` (compact, without padding);
// none when it cannot make one.
[[nodiscard]] std::optional<qsizetype> tailleDansUnJPEG(const Exiv2::XmpData& xmp);

} // namespace XMPEtendu
