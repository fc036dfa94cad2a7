// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Store/PersistentIdentifier.h"

#include <QList>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

// Values by record identifier, laid out flat: the entries (identifier and value) side by side in
// one array, found through an open-addressing index of entry numbers (linear probing, at most half
// full). A read of 100,000 rows grows two arrays once each instead of allocating storage for the
// entries step by step. The entries are numbered in the order they came until the first removal,
// which moves the last entry into the hole. An empty value stands for an absent one in value() and
// take().
template <class Valeur>
class RegistreParIdentifiant {
public:
    using Entree = std::pair<PersistentIdentifier, Valeur>;

    [[nodiscard]] qsizetype size() const { return qsizetype(entrees_.size()); }
    [[nodiscard]] bool isEmpty() const { return entrees_.empty(); }
    [[nodiscard]] const std::vector<Entree>& entrees() const { return entrees_; }

    // Room for `nombre` entries without growing again. Past the room there is, it grows by half
    // at least: the saves that each add a few rows to a large register move its entries only now
    // and then, not at every save.
    void reserve(qsizetype nombre)
    {
        const size_t place = entrees_.capacity();
        if (size_t(nombre) > place)
            entrees_.reserve(place == 0 ? size_t(nombre) : std::max(size_t(nombre), place + place / 2));
        if (size_t(nombre) * 2 > index.size())
            reindexer(taillePour(size_t(nombre)));
    }

    [[nodiscard]] bool contains(const PersistentIdentifier& id) const { return trouver(id) != absent; }

    // The number of the entry of `id` (its place in entrees()); -1 when there is none.
    [[nodiscard]] qsizetype numero(const PersistentIdentifier& id) const
    {
        const size_t case_ = trouver(id);
        return case_ == absent ? -1 : qsizetype(index[case_]);
    }
    // The value of the entry numbered `numero`, to change in place.
    Valeur& valeurNumero(qsizetype numero) { return entrees_[size_t(numero)].second; }

    [[nodiscard]] Valeur value(const PersistentIdentifier& id) const
    {
        const size_t case_ = trouver(id);
        return case_ == absent ? Valeur() : entrees_[index[case_]].second;
    }

    // The value of `id`, made empty when there was none: one search for a lookup followed by an
    // insertion. The reference holds until the register next changes.
    Valeur& place(const PersistentIdentifier& id)
    {
        if ((entrees_.size() + 1) * 2 > index.size())
            reindexer(taillePour(std::max<size_t>(entrees_.size() + 1, entrees_.size() * 2)));
        size_t case_ = depart(id);
        for (; index[case_] != vide; case_ = (case_ + 1) & masque())
            if (entrees_[index[case_]].first == id)
                return entrees_[index[case_]].second;
        index[case_] = Numero(entrees_.size());
        return entrees_.emplace_back(id, Valeur()).second;
    }

    // Sets the value of `id`, replacing the one there.
    void insert(const PersistentIdentifier& id, Valeur valeur) { place(id) = std::move(valeur); }

    // The value of `id`, taken out; empty when there was none.
    Valeur take(const PersistentIdentifier& id)
    {
        const size_t case_ = trouver(id);
        if (case_ == absent)
            return Valeur();
        Valeur valeur = std::move(entrees_[index[case_]].second);
        retirer(case_);
        return valeur;
    }

    // Whether there was a value for `id`.
    bool remove(const PersistentIdentifier& id)
    {
        const size_t case_ = trouver(id);
        if (case_ == absent)
            return false;
        retirer(case_);
        return true;
    }

    [[nodiscard]] QList<PersistentIdentifier> keys() const
    {
        QList<PersistentIdentifier> cles;
        cles.reserve(size());
        for (const auto& entree : entrees_)
            cles.push_back(entree.first);
        return cles;
    }

private:
    using Numero = std::uint32_t;
    static constexpr Numero vide = std::numeric_limits<Numero>::max();
    static constexpr size_t absent = std::numeric_limits<size_t>::max();

    static size_t taillePour(size_t nombre)
    {
        size_t taille = 16;
        while (taille < nombre * 2)
            taille *= 2;
        return taille;
    }
    [[nodiscard]] size_t masque() const { return index.size() - 1; }
    [[nodiscard]] size_t depart(const PersistentIdentifier& id) const
    {
        // qHash mixes the row number in its low bits; a multiplication spreads them to the top ones.
        const std::uint64_t h = std::uint64_t(qHash(id)) * 0x9E3779B97F4A7C15ull;
        return size_t(h >> 32) & masque();
    }

    [[nodiscard]] size_t trouver(const PersistentIdentifier& id) const
    {
        if (index.empty())
            return absent;
        for (size_t case_ = depart(id); index[case_] != vide; case_ = (case_ + 1) & masque())
            if (entrees_[index[case_]].first == id)
                return case_;
        return absent;
    }

    void reindexer(size_t taille)
    {
        index.assign(taille, vide);
        for (size_t n = 0; n < entrees_.size(); ++n) {
            size_t case_ = depart(entrees_[n].first);
            while (index[case_] != vide)
                case_ = (case_ + 1) & masque();
            index[case_] = Numero(n);
        }
    }

    // Removes the entry of index slot `trou`: the slots after it in its run move back where their
    // probe can still reach them, then the last entry takes the removed entry's place.
    void retirer(size_t trou)
    {
        const Numero numero = index[trou];
        for (size_t suivante = (trou + 1) & masque(); index[suivante] != vide; suivante = (suivante + 1) & masque()) {
            const size_t ideale = depart(entrees_[index[suivante]].first);
            // Whether `ideale` lies cyclically in (trou, suivante]: the entry stays reachable where it is.
            const bool atteinte
                = trou <= suivante ? (trou < ideale && ideale <= suivante) : (trou < ideale || ideale <= suivante);
            if (atteinte)
                continue;
            index[trou] = index[suivante];
            trou = suivante;
        }
        index[trou] = vide;
        const Numero dernier = Numero(entrees_.size() - 1);
        if (numero != dernier) {
            size_t case_ = depart(entrees_[dernier].first);
            while (index[case_] != dernier)
                case_ = (case_ + 1) & masque();
            index[case_] = numero;
            entrees_[numero] = std::move(entrees_[dernier]);
        }
        entrees_.pop_back();
    }

    std::vector<Entree> entrees_;
    std::vector<Numero> index;
};
