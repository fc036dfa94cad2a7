// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Store/AreneDeValeurs.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
// Pieces grow from 64 KiB to 2 MiB: a read of ten records takes little, a read of the whole
// library takes few pieces, each a whole huge page where the system allows them. The small pieces
// come from the heap, which gives back memory freed before (its pages already there) where fresh
// pages from the system would cost more at their first touch than a read of a few records.
constexpr size_t premierMorceau = size_t(64) << 10;
constexpr size_t plusGrandMorceau = size_t(2) << 20;
std::atomic<size_t> octetsEnTout{0};
} // namespace

size_t AreneDeValeurs::octetsDeToutesLesArenes()
{
    return octetsEnTout.load(std::memory_order_relaxed);
}

struct AreneDeValeurs::Morceau {
    Morceau* precedent;
    size_t taille; // the whole mapping, this header included
};

AreneDeValeurs* AreneDeValeurs::nouvelle()
{
    return new AreneDeValeurs;
}

AreneDeValeurs::~AreneDeValeurs()
{
    octetsEnTout.fetch_sub(reserves, std::memory_order_relaxed);
    while (dernier) {
        Morceau* precedent = dernier->precedent;
        if (dernier->taille < plusGrandMorceau)
            std::free(dernier);
        else
            munmap(dernier, dernier->taille);
        dernier = precedent;
    }
}

void AreneDeValeurs::lacher() noexcept
{
    if (references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void AreneDeValeurs::nouveauMorceau(size_t auMoins)
{
    const size_t suivant = dernier ? std::min(dernier->taille * 2, plusGrandMorceau) : premierMorceau;
    const size_t arrondi = suivant >= plusGrandMorceau ? plusGrandMorceau : size_t(4096);
    size_t taille = std::max(suivant, auMoins + sizeof(Morceau) + 16);
    taille = (taille + arrondi - 1) / arrondi * arrondi;
    // Fresh pages from the system come zeroed; the heap's are zeroed by calloc. Large pieces start
    // on a huge page boundary: the mapping is taken larger, then trimmed at both ends.
    const bool petit = taille < plusGrandMorceau;
    const size_t marge = petit ? 0 : plusGrandMorceau;
    void* memoire = petit ? std::calloc(1, taille)
                          : mmap(nullptr, taille + marge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memoire == nullptr || memoire == MAP_FAILED)
        throw std::bad_alloc();
    auto* debut = static_cast<std::byte*>(memoire);
    if (marge > 0) {
        const auto adresse = reinterpret_cast<std::uintptr_t>(debut);
        const size_t avant = (plusGrandMorceau - adresse % plusGrandMorceau) % plusGrandMorceau;
        if (avant > 0)
            munmap(debut, avant);
        if (marge - avant > 0)
            munmap(debut + avant + taille, marge - avant);
        debut += avant;
        (void)madvise(debut, taille, MADV_HUGEPAGE);
    }
    auto* morceau = reinterpret_cast<Morceau*>(debut);
    morceau->precedent = dernier;
    morceau->taille = taille;
    dernier = morceau;
    libre = debut + sizeof(Morceau);
    fin = debut + taille;
    reserves += taille;
    octetsEnTout.fetch_add(taille, std::memory_order_relaxed);
}

std::byte* AreneDeValeurs::allouer(size_t taille, size_t alignement)
{
    auto aligne = [&] {
        const auto adresse = reinterpret_cast<std::uintptr_t>(libre);
        return reinterpret_cast<std::byte*>((adresse + alignement - 1) & ~(std::uintptr_t(alignement) - 1));
    };
    std::byte* debut = libre ? aligne() : nullptr;
    if (!debut || debut + taille > fin) {
        nouveauMorceau(taille + alignement);
        debut = aligne();
    }
    libre = debut + taille;
    return debut;
}

const char* AreneDeValeurs::copier(const char* octets, size_t taille)
{
    std::byte* place = allouer(taille, 1);
    if (taille > 0)
        std::memcpy(place, octets, taille);
    return reinterpret_cast<const char*>(place);
}
