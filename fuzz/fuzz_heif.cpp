// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaquetXMPAuHasard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    exercerPaquetXMP(donnees, taille, PaquetXMP::typeHEIF);
    // Replaced or inserted as a new item, the packet must be found again whole.
    const QByteArray fichier = QByteArray::fromRawData(reinterpret_cast<const char*>(donnees), qsizetype(taille));
    const QByteArray paquet(33, 'x');
    const auto nouveau = PaquetXMP::ecrireHEIF(fichier, paquet);
    if (!nouveau)
        return 0;
    const auto relu = PaquetXMP::localiser(*nouveau, PaquetXMP::typeHEIF);
    if (!relu || relu->taille() != paquet.size() || nouveau->sliced(relu->debut, paquet.size()) != paquet)
        std::abort();
    return 0;
}
