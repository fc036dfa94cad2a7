// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaquetXMPAuHasard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    return exercerPaquetXMP(donnees, taille, PaquetXMP::typeTIFF);
}
