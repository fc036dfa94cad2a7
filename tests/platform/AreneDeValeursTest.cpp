// SPDX-License-Identifier: GPL-3.0-or-later
// The arenas of the store's reads: the small pieces of an arena that ended serve the next ones,
// zeroed as fresh pages come, whatever the first one wrote.
#include "platform/Store/AreneDeValeurs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Bytes taken from `arene` in blocks of `bloc`, `nombre` times; each block is checked zeroed,
// then filled with `motif`. Returns how many blocks were not zeroed.
int remplir(AreneDeValeurs& arene, size_t bloc, int nombre, unsigned char motif)
{
    int sales = 0;
    for (int i = 0; i < nombre; ++i) {
        std::byte* octets = arene.allouer(bloc, i % 2 ? 16 : 1);
        if (std::any_of(octets, octets + bloc, [](std::byte o) { return o != std::byte{0}; }))
            ++sales;
        std::memset(octets, motif, bloc);
    }
    return sales;
}

TEST(AreneDeValeurs, anArenaAfterAnotherTakesItsSmallPiecesBackZeroed)
{
    struct Cas {
        const char* quoi;
        size_t bloc;
        int nombre;
    };
    const Cas cas[] = {
        {"a few records, in the first piece", 200, 30},
        {"some hundred records, over three pieces", 900, 500},
        {"a block larger than the first piece", 100'000, 3},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        AreneDeValeurs* premiere = AreneDeValeurs::nouvelle();
        EXPECT_EQ(remplir(*premiere, c.bloc, c.nombre, 0xAB), 0);
        const size_t reserves = premiere->octetsReserves();
        const size_t gardesAvant = AreneDeValeurs::octetsGardes();
        premiere->lacher();
        const bool gardees = AreneDeValeurs::octetsGardes() == gardesAvant + reserves;

        AreneDeValeurs* seconde = AreneDeValeurs::nouvelle();
        EXPECT_EQ(remplir(*seconde, c.bloc, c.nombre, 0xCD), 0);
        if (gardees) {
            EXPECT_EQ(seconde->morceauxPrisAuSysteme(), 0);
        }
        seconde->lacher();
    }
}

} // namespace
