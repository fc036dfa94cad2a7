// SPDX-License-Identifier: GPL-3.0-or-later
// The arenas of the store's reads: memory an ended arena gave back serves the next ones zeroed, as
// fresh pages come, whatever the first one wrote.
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

TEST(AreneDeValeurs, givesZeroedMemoryWhateverAnEndedArenaWrote)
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
        {"past the small pieces, into huge ones", 64 << 10, 40},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        for (unsigned char motif : {0xAB, 0xCD, 0xEF}) {
            AreneDeValeurs* arene = AreneDeValeurs::nouvelle();
            EXPECT_EQ(remplir(*arene, c.bloc, c.nombre, motif), 0);
            arene->lacher();
        }
    }
}

} // namespace
