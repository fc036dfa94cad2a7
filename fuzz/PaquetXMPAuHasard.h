// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Conteneurs/PaquetXMP.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

// Reads the packet of one container type in arbitrary bytes, then replaces it with a shorter and
// a longer packet; each new file must hold exactly the new packet where the lookup finds it.
inline int exercerPaquetXMP(const std::uint8_t* donnees, std::size_t taille, QStringView type)
{
    const QByteArray fichier = QByteArray::fromRawData(reinterpret_cast<const char*>(donnees), qsizetype(taille));
    (void)PaquetXMP::texte(fichier, type);
    const auto ancien = PaquetXMP::localiser(fichier, type);
    if (!ancien)
        return 0;
    for (const qint64 n : {std::max<qint64>(5, ancien->taille() / 2), ancien->taille() + 17}) {
        const QByteArray paquet(n, 'x');
        const auto nouveau = PaquetXMP::remplacer(fichier, type, paquet);
        if (!nouveau)
            continue;
        const auto relu = PaquetXMP::localiser(*nouveau, type);
        if (!relu || relu->taille() != n || nouveau->sliced(relu->debut, n) != paquet)
            std::abort();
    }
    return 0;
}
