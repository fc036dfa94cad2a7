// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// The memory of the records that one read makes: their blocks of scalars, their lists of stored
// texts and the bytes of those texts, taken one after the other from large pieces rather than
// from the heap value by value. Nothing is given back before the end: the arena lives as long as
// the last record that holds it (ValeursCompactes counts itself in), on whatever thread that ends.
class AreneDeValeurs {
public:
    // A new arena held once by the caller.
    static AreneDeValeurs* nouvelle();
    AreneDeValeurs(const AreneDeValeurs&) = delete;
    AreneDeValeurs& operator=(const AreneDeValeurs&) = delete;

    void retenir() noexcept { references.fetch_add(1, std::memory_order_relaxed); }
    // Frees the arena at the last release.
    void lacher() noexcept;

    // `taille` bytes aligned on `alignement` (a power of two up to 16), zeroed.
    [[nodiscard]] std::byte* allouer(size_t taille, size_t alignement = 8);
    // A copy of `taille` bytes, not aligned.
    [[nodiscard]] const char* copier(const char* octets, size_t taille);

    // Bytes taken from the system so far, for diagnostics and tests.
    [[nodiscard]] size_t octetsReserves() const { return reserves; }
    // Bytes that every arena of the process holds now (benchmarks count them beside the heap).
    [[nodiscard]] static size_t octetsDeToutesLesArenes();

private:
    AreneDeValeurs() = default;
    ~AreneDeValeurs();
    void nouveauMorceau(size_t auMoins);

    struct Morceau;
    Morceau* dernier = nullptr;
    std::byte* libre = nullptr;
    std::byte* fin = nullptr;
    size_t reserves = 0;
    std::atomic<std::uint32_t> references{1};
};

// Holds one reference to an arena; moves, never copies.
class RetenueDArene {
public:
    RetenueDArene() = default;
    explicit RetenueDArene(AreneDeValeurs* adoptee) noexcept : arene(adoptee) {}
    RetenueDArene(RetenueDArene&& autre) noexcept : arene(autre.arene) { autre.arene = nullptr; }
    RetenueDArene& operator=(RetenueDArene&& autre) noexcept
    {
        if (this != &autre) {
            if (arene)
                arene->lacher();
            arene = autre.arene;
            autre.arene = nullptr;
        }
        return *this;
    }
    RetenueDArene(const RetenueDArene&) = delete;
    RetenueDArene& operator=(const RetenueDArene&) = delete;
    ~RetenueDArene()
    {
        if (arene)
            arene->lacher();
    }
    [[nodiscard]] AreneDeValeurs* get() const { return arene; }
    // Another reference to the same arena.
    [[nodiscard]] RetenueDArene partager() const
    {
        if (arene)
            arene->retenir();
        return RetenueDArene(arene);
    }

private:
    AreneDeValeurs* arene = nullptr;
};

// An allocator that takes its memory from an arena and holds it (std::allocate_shared of a record
// and its counts beside its values); giving memory back does nothing.
template <class T>
class AllocateurDArene {
public:
    using value_type = T;
    explicit AllocateurDArene(AreneDeValeurs& arene) noexcept : arene(&arene) { arene.retenir(); }
    AllocateurDArene(const AllocateurDArene& autre) noexcept : arene(autre.arene) { arene->retenir(); }
    template <class U>
    AllocateurDArene(const AllocateurDArene<U>& autre) noexcept : arene(autre.laReserve()) // NOLINT
    {
        arene->retenir();
    }
    AllocateurDArene& operator=(const AllocateurDArene& autre) noexcept
    {
        autre.arene->retenir();
        arene->lacher();
        arene = autre.arene;
        return *this;
    }
    ~AllocateurDArene() { arene->lacher(); }

    [[nodiscard]] T* allocate(size_t nombre)
    {
        static_assert(alignof(T) <= 16);
        return reinterpret_cast<T*>(arene->allouer(sizeof(T) * nombre, alignof(T)));
    }
    void deallocate(T*, size_t) noexcept {}
    [[nodiscard]] AreneDeValeurs* laReserve() const noexcept { return arene; }
    template <class U>
    bool operator==(const AllocateurDArene<U>& autre) const noexcept
    {
        return arene == autre.laReserve();
    }

private:
    AreneDeValeurs* arene;
};
