// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Image/EnteteJPEG.h"
#include "platform/Image/ExamenAvantDecodage.h"

#include <cstdint>

// The walk of a JPEG's segments before any decoder runs, over bytes as a file would give them,
// and the header of the writer's JPEG road.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    const QByteArray octets = QByteArray::fromRawData(reinterpret_cast<const char*>(donnees), qsizetype(taille));
    const ExamenAvantDecodage::Lecture lire = [&octets](qint64 position, qint64 longueur) {
        if (position < 0 || longueur < 0 || position >= octets.size())
            return QByteArray();
        return octets.mid(position, longueur);
    };
    (void)ExamenAvantDecodage::examinerUnJPEG(lire, octets.size());
    // The header the writer's road takes, and whether its image is coded in one scan.
    if (const auto longueur = EnteteJPEG::longueur(octets)) {
        const QByteArray entete = octets.first(*longueur);
        (void)EnteteJPEG::tailleEnPixels(entete);
        (void)EnteteJPEG::unSeulScan(entete);
    }
    (void)EnteteJPEG::unSeulScan(octets);
    return 0;
}
