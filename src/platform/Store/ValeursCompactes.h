// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Store/Schema.h"

#include <QVariant>

#include <bitset>
#include <memory>
#include <vector>

// The values of one record, kept by kind: numbers, flags, dates (milliseconds, UTC) and UUIDs in
// one block at the offsets of the type's DispositionDesValeurs; texts, bytes and lists only when
// not empty, in a short list sorted by property. An absent value reads as nothing.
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

    // Building from a row: the values of texts, bytes and lists are gathered in `brouillon` (in
    // increasing property order) and adopted at once, so that the list takes no spare room.
    struct Entree {
        int index;
        QVariant valeur;
    };
    void adopter(std::vector<Entree>& brouillon);
    // Puts one value in the draft (empty texts, bytes and lists are left out) or, for a
    // fixed-size kind, straight into the block.
    void preparer(const DescriptionDeType& type, int index, QVariant&& valeur, std::vector<Entree>& brouillon);

private:
    QVariant* entree(int index);
    const QVariant* entree(int index) const;
    void ecrireScalaire(const DescriptionDePropriete& propriete, qint16 decalage, const QVariant& valeur);
    static QVariant normaliser(const DescriptionDePropriete& propriete, const QVariant& valeur);

    std::unique_ptr<std::byte[]> scalaires;
    std::vector<Entree> tas;
    std::bitset<128> nuls;
};
