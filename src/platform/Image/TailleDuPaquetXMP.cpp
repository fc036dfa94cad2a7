// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Image/TailleDuPaquetXMP.h"

#include "platform/Image/Exiv2Prive.h"
#include "platform/Image/InitialisationExiv2.h"

#include <exiv2/error.hpp>

#include <string>

namespace TailleDuPaquetXMP {

std::optional<qsizetype> dansUnJPEG(const MetadonneesDImage& metadonnees)
{
    initialiserExiv2();
    std::string paquet;
    try {
        // The flags the library's JPEG writer encodes with.
        if (Exiv2::XmpParser::encode(paquet, metadonnees.interne().xmp,
                Exiv2::XmpParser::useCompactFormat | Exiv2::XmpParser::omitAllFormatting)
            > 1)
            return std::nullopt;
    } catch (const Exiv2::AnyError&) {
        return std::nullopt;
    }
    return qsizetype(paquet.size());
}

} // namespace TailleDuPaquetXMP
