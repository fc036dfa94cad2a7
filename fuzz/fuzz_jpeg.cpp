// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaquetXMPAuHasard.h"

#include "platform/Conteneurs/SegmentJPEG.h"

#include <cstdlib>

namespace {

// The segments after a scan, walked from a few places: each lies inside the bytes, after the one
// before it, and is at least a marker and its length long.
void parcourirApresLeScan(const QByteArray& fichier)
{
    const LectureDOctets lire = lectureDe(fichier);
    for (const qint64 debut : {qint64(0), qint64(2), fichier.size() / 3}) {
        qint64 precedente = debut;
        for (const SegmentJPEG& segment : segmentsApresLeScan(lire, debut)) {
            if (segment.debut < precedente || segment.fin < segment.debut + 4 || segment.fin > fichier.size())
                std::abort();
            precedente = segment.fin;
        }
        (void)PaquetXMP::xmpApresLeScan(lire, debut);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    // The extended XMP a standard packet names, and the file without the segments it does not.
    const QByteArray fichier = QByteArray::fromRawData(reinterpret_cast<const char*>(donnees), qsizetype(taille));
    (void)PaquetXMP::xmpEtendu(fichier);
    (void)PaquetXMP::partiesDeLEtenduNomme(fichier);
    if (const auto seul = PaquetXMP::sansXMPEnDouble(fichier); seul && seul->size() > fichier.size())
        std::abort();
    parcourirApresLeScan(fichier);
    return exercerPaquetXMP(donnees, taille, PaquetXMP::typeJPEG);
}
