// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaquetXMPAuHasard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    // The extended XMP a standard packet names, and the file without the segments it does not.
    const QByteArray fichier = QByteArray::fromRawData(reinterpret_cast<const char*>(donnees), qsizetype(taille));
    (void)PaquetXMP::xmpEtendu(fichier);
    (void)PaquetXMP::sansXMPEnDouble(fichier);
    return exercerPaquetXMP(donnees, taille, PaquetXMP::typeJPEG);
}
