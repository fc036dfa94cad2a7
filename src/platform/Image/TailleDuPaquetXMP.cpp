// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Image/TailleDuPaquetXMP.h"

#include "platform/Image/Exiv2Prive.h"
#include "platform/Image/InitialisationExiv2.h"
#include "platform/Image/XMPEtendu.h"

namespace TailleDuPaquetXMP {

std::optional<qsizetype> dansUnJPEG(const MetadonneesDImage& metadonnees)
{
    initialiserExiv2();
    // What the extended packet of the file takes over is not counted.
    const auto& interne = metadonnees.interne();
    return XMPEtendu::tailleDansUnJPEG(XMPEtendu::partager(interne.xmp, interne.etendu).standard);
}

} // namespace TailleDuPaquetXMP
