// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Store/Schema.h"

#include <QVariant>

#include <bitset>
#include <memory>
#include <vector>

// The values of one record, kept by kind: numbers, flags, dates (milliseconds, UTC) and UUIDs in
// one block at the offsets of the type's DispositionDesValeurs; texts, bytes and lists only when
// not empty, in a short list sorted by property. An absent value reads as nothing. Texts and text
// lists read from the store stay in their stored form (UTF-8, a JSON array) until first read.
class ValeursCompactes {
public:
    ValeursCompactes() = default;
    explicit ValeursCompactes(const DescriptionDeType& type);
    ValeursCompactes(ValeursCompactes&&) noexcept = default;
    ValeursCompactes& operator=(ValeursCompactes&&) noexcept = default;
    ~ValeursCompactes();

    [[nodiscard]] QVariant lire(const DescriptionDeType& type, int index) const;
    // Stores `valeur` converted to the property's kind; an invalid QVariant stores nothing.
    void ecrire(const DescriptionDeType& type, int index, const QVariant& valeur);

    // Building from a row, in place: reserver() sizes the list of texts, bytes and lists once
    // (at least the number of values that preparer() will keep there, so that it takes no spare
    // room), then preparer() is called in increasing property order.
    void reserver(size_t nombreDeValeursVariables);
    // Puts one value in the list (empty texts, bytes and lists are left out) or, for a fixed-size
    // kind, in the block. A text may come as its UTF-8 bytes and a text list as its JSON array
    // (QByteArray): they are decoded at their first read.
    void preparer(const DescriptionDeType& type, int index, QVariant&& valeur);

private:
    struct Entree {
        int index;
        QVariant valeur;
    };
    QVariant* entree(int index);
    const QVariant* entree(int index) const;
    void ecrireScalaire(const DescriptionDePropriete& propriete, qint16 decalage, const QVariant& valeur);
    static QVariant normaliser(const DescriptionDePropriete& propriete, const QVariant& valeur);

    std::unique_ptr<std::byte[]> scalaires;
    // Mutable: a text in its stored form takes its decoded form at its first read.
    mutable std::vector<Entree> tas;
    std::bitset<128> nuls;
};
