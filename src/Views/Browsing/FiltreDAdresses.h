// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

// A set of addresses that answers "surely not in it" at the cost of one bit test, for a pass over
// many rows that looks for a few hundred records among them: a one-hash Bloom filter of 32,768 bits
// (4 KB, in the first-level cache throughout the pass). It never says no for an address it holds;
// for one it does not hold, it says "maybe" about as often as the share of its bits set (1.5 % for
// 500 addresses), and the caller then asks the exact set.
class FiltreDAdresses {
public:
    void ajouter(const void* adresse)
    {
        const std::size_t bit = position(adresse);
        mots[bit / 64] |= std::uint64_t(1) << (bit % 64);
    }
    [[nodiscard]] bool peutContenir(const void* adresse) const
    {
        const std::size_t bit = position(adresse);
        return (mots[bit / 64] >> (bit % 64)) & 1U;
    }

private:
    static constexpr int bitsDePosition = 15;
    static std::size_t position(const void* adresse)
    {
        // Heap addresses differ in their middle bits: a multiplication spreads them to the top ones.
        const auto valeur = std::uint64_t(std::bit_cast<std::uintptr_t>(adresse));
        return std::size_t((valeur * 0x9E3779B97F4A7C15ULL) >> (64 - bitsDePosition));
    }
    std::array<std::uint64_t, (std::size_t(1) << bitsDePosition) / 64> mots{};
};
