// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Store/AreneDeValeurs.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace {
// Pieces grow from 64 KiB to 2 MiB: a read of ten records takes little, a read of the whole
// library takes few pieces, each a whole huge page where the system allows them.
constexpr size_t premierMorceau = size_t(64) << 10;
constexpr size_t plusGrandMorceau = size_t(2) << 20;
std::atomic<size_t> octetsEnTout{0};
// The small pieces of arenas that ended, kept for the next reads: a read of a few records (a save
// of another context taken in) would otherwise take fresh pages from the system each time, and the
// first touch of each costs far more than the read itself. Huge pieces go back to the system.
constexpr size_t gardesAuPlus = size_t(4) << 20;
} // namespace

size_t AreneDeValeurs::octetsDeToutesLesArenes()
{
    return octetsEnTout.load(std::memory_order_relaxed);
}

struct AreneDeValeurs::Morceau {
    Morceau* precedent;
    size_t taille; // the whole mapping, this header included
    size_t utilises; // kept pieces: the bytes written, this header included, to zero again
};

namespace {
struct PiecesGardees {
    std::mutex verrou;
    std::vector<void*> pieces; // each a piece's header
    size_t octets = 0;
};
PiecesGardees& gardees()
{
    static auto* pieces = new PiecesGardees; // never destroyed: arenas may end after main()
    return *pieces;
}
} // namespace

size_t AreneDeValeurs::octetsGardes()
{
    auto& g = gardees();
    const std::lock_guard verrou(g.verrou);
    return g.octets;
}

AreneDeValeurs* AreneDeValeurs::nouvelle()
{
    return new AreneDeValeurs;
}

AreneDeValeurs::~AreneDeValeurs()
{
    octetsEnTout.fetch_sub(reserves, std::memory_order_relaxed);
    auto& g = gardees();
    for (bool enTete = true; dernier; enTete = false) {
        Morceau* precedent = dernier->precedent;
        // The last piece is written up to `libre`; the others, as far as anyone knows, whole.
        dernier->utilises = enTete ? size_t(libre - reinterpret_cast<std::byte*>(dernier)) : dernier->taille;
        bool garde = false;
        if (dernier->taille < plusGrandMorceau) {
            const std::lock_guard verrou(g.verrou);
            if (g.octets + dernier->taille <= gardesAuPlus) {
                g.pieces.push_back(dernier);
                g.octets += dernier->taille;
                garde = true;
            }
        }
        if (!garde)
            munmap(dernier, dernier->taille);
        dernier = precedent;
    }
}

void* AreneDeValeurs::reprendre(size_t taille)
{
    auto& g = gardees();
    Morceau* morceau = nullptr;
    {
        const std::lock_guard verrou(g.verrou);
        const auto trouve = std::find_if(g.pieces.begin(), g.pieces.end(),
            [&](void* piece) { return static_cast<Morceau*>(piece)->taille == taille; });
        if (trouve == g.pieces.end())
            return nullptr;
        morceau = static_cast<Morceau*>(*trouve);
        *trouve = g.pieces.back();
        g.pieces.pop_back();
        g.octets -= taille;
    }
    // Zeroed again, as a fresh piece comes (its pages are already there: no fault).
    std::memset(morceau, 0, std::min(morceau->utilises, taille));
    return morceau;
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
    // Fresh pages from the system come zeroed. Large pieces start on a huge page boundary: the
    // mapping is taken larger, then trimmed at both ends.
    const size_t marge = taille >= plusGrandMorceau ? plusGrandMorceau : 0;
    void* memoire = marge == 0 ? reprendre(taille) : nullptr;
    const bool reprise = memoire != nullptr;
    if (!reprise)
        memoire = mmap(nullptr, taille + marge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memoire == MAP_FAILED)
        throw std::bad_alloc();
    if (!reprise)
        ++morceauxDuSysteme;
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
    morceau->utilises = 0;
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
