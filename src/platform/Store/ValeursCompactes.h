// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Store/AreneDeValeurs.h"
#include "platform/Store/Schema.h"

#include <QVariant>

#include <bitset>
#include <memory>
#include <optional>
#include <vector>

// The values of one record, kept by kind: numbers, flags, dates (milliseconds, UTC) and UUIDs in
// one block at the offsets of the type's DispositionDesValeurs. A record read from the store keeps
// that block, and its texts, bytes and text lists in their stored form (UTF-8, a JSON array), in
// the arena of the read that made it: nothing of its own on the heap. A text is decoded at each
// read, a text list at its first. Values written later, and lists once decoded, go in a short list
// sorted by property that wins over the stored form. An absent value reads as nothing.
class ValeursCompactes {
public:
    ValeursCompactes() = default;
    // A new record's values: the block on the heap.
    explicit ValeursCompactes(const DescriptionDeType& type);
    // A stored record's values, held in `arene`.
    ValeursCompactes(const DescriptionDeType& type, const RetenueDArene& arene);
    ValeursCompactes(ValeursCompactes&& autre) noexcept;
    ValeursCompactes& operator=(ValeursCompactes&& autre) noexcept;
    ValeursCompactes(const ValeursCompactes&) = delete;
    ValeursCompactes& operator=(const ValeursCompactes&) = delete;
    ~ValeursCompactes();

    [[nodiscard]] QVariant lire(const DescriptionDeType& type, int index) const;
    // Stores `valeur` converted to the property's kind; an invalid QVariant stores nothing.
    void ecrire(const DescriptionDeType& type, int index, const QVariant& valeur);

    // Building from a row, in place, in increasing property order. reserver() makes room once
    // for at most `nombreDeValeursStockees` calls of preparerStockee().
    void reserver(size_t nombreDeValeursStockees);
    // One value: a fixed-size kind goes in the block; any other kind in the list of written
    // values (empty texts, bytes and lists are left out).
    void preparer(const DescriptionDeType& type, int index, QVariant&& valeur);
    // A value of a fixed-size kind, given as the block keeps it (a bool, a qint64 of an integer or
    // of a date's milliseconds, a double, a QUuid).
    void preparerScalaire(const DescriptionDeType& type, int index, const void* valeur);
    // A text, bytes or text list in its stored form, `octets` kept in the arena (empty ones are
    // left out: pass nothing for them).
    void preparerStockee(int index, const char* octets, quint32 taille);
    // Values equal to these that hold their own: the block, and each text, bytes or list kept as
    // it is held (a stored one's bytes copied into `arene`, not decoded; a written one shared, as
    // QVariant copies are). A copy kept apart from its record costs no decoding, and a record made
    // from it reads as the original did. Reads nothing of these values but their memory: a copy
    // made on one thread while no other reads them.
    [[nodiscard]] ValeursCompactes copier(const DescriptionDeType& type, const RetenueDArene& arene) const;
    // The bytes of a text, bytes or text list held in its stored form (neither written since nor
    // kept decoded), for a write that takes them as they are; none otherwise.
    [[nodiscard]] std::optional<QByteArrayView> octetsStockes(int index) const;
    // The arena of a stored record's values; none for a new record's.
    [[nodiscard]] AreneDeValeurs* arene() const { return retenue.get(); }

private:
    struct Entree {
        int index;
        // An invalid value here reads as the kind's empty value: it hides the stored one.
        QVariant valeur;
    };
    struct Stockee {
        const char* octets;
        quint32 taille;
        qint32 index;
    };
    Entree* entree(int index) const;
    const Stockee* stockee(int index) const;
    void ecrireScalaire(const DescriptionDePropriete& propriete, qint16 decalage, const QVariant& valeur);
    static QVariant normaliser(const DescriptionDePropriete& propriete, const QVariant& valeur);
    void liberer() noexcept;

    RetenueDArene retenue;
    // The block: in the arena, or on the heap (new records).
    std::byte* scalaires = nullptr;
    Stockee* stockees = nullptr;
    quint32 nombreDeStockees = 0;
    // Mutable: a text list takes its decoded form here at its first read.
    mutable std::vector<Entree> tas;
    std::bitset<128> nuls;
};

// The record object of a row read from the store, made in the arena of its values when they have
// one, beside them (DescriptionDeType::fabriquer).
template <class T>
std::shared_ptr<T> fabriquerLeRecord(const DescriptionDeType& type, ValeursCompactes&& valeurs)
{
    if (AreneDeValeurs* arene = valeurs.arene())
        return std::allocate_shared<T>(AllocateurDArene<T>(*arene), type, std::move(valeurs));
    return std::make_shared<T>(type, std::move(valeurs));
}
