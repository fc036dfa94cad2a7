// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Conteneurs/BlocPhotoshop.h"
#include "platform/Conteneurs/BlocPhotoshopEtapes.h"

#include <cstdint>
#include <cstdlib>

// The Photoshop block of arbitrary bytes taken apart before a write and put back after it: the
// file read back must hold every saved resource around one IPTC record and its digest.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    const QByteArray fichier = QByteArray::fromRawData(reinterpret_cast<const char*>(donnees), qsizetype(taille));
    (void)BlocPhotoshop::apresEcriture(fichier, std::nullopt);

    // The same bytes as a block cut into payloads where its first two bytes say.
    if (taille >= 2) {
        const qsizetype premier = qsizetype(donnees[0]) % qsizetype(taille);
        const qsizetype second = std::max(premier, qsizetype(donnees[1]) * 4 % qsizetype(taille));
        (void)BlocPhotoshop::lireLeBloc(
            {fichier.first(premier), fichier.sliced(premier, second - premier), fichier.sliced(second)});
    }

    const auto avant = BlocPhotoshop::avantEcriture(fichier);
    if (!avant)
        return 0;
    const auto apres = BlocPhotoshop::apresEcriture(avant->octets, avant->ressources);
    if (!apres)
        std::abort(); // our own output must always take the block back
    const auto segments = BlocPhotoshop::segments(*apres, false);
    if (!segments)
        std::abort();
    const auto relues = BlocPhotoshop::ressourcesStrictes(
        BlocPhotoshop::joindre(BlocPhotoshop::charges(*apres, BlocPhotoshop::segmentsPhotoshop(*apres, *segments))));
    if (!relues || *relues != BlocPhotoshop::garderUnSeulIPTC(avant->ressources))
        std::abort();
    return 0;
}
