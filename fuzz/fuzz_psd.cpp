// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaquetXMPAuHasard.h"

#include "platform/Conteneurs/ImagePhotoshop.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    // The image resources of the file: the preview found by the walk is the first of its number.
    const QByteArray fichier = QByteArray::fromRawData(reinterpret_cast<const char*>(donnees), qsizetype(taille));
    const auto apercus = ImagePhotoshop::ressources(fichier, 1036);
    const auto apercu = ImagePhotoshop::apercu(fichier);
    if (apercus && !apercus->isEmpty() && apercus->first().size() > 28
        && (!apercu || *apercu != apercus->first().sliced(28)))
        std::abort();
    (void)ImagePhotoshop::ressources(fichier, 1028);
    return exercerPaquetXMP(donnees, taille, PaquetXMP::typePhotoshop);
}
