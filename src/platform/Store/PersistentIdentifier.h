// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHashFunctions>
#include <QUuid>
#include <QtGlobal>

struct DescriptionDeType;

// The identity of one opening of a store: the store's own UUID and a number that no other opening
// in this process shares. Two containers never share an identity, even on the same file, and a
// closed container's identity is never given again.
struct IdentiteDuConteneur {
    QUuid magasin;
    quint64 ouverture = 0;

    bool estValide() const { return ouverture != 0; }
    friend bool operator==(const IdentiteDuConteneur&, const IdentiteDuConteneur&) = default;
};

inline size_t qHash(const IdentiteDuConteneur& identite, size_t seed = 0) noexcept
{
    return qHash(identite.ouverture, seed);
}

// The identity of a stored record: its container, its type and its row. A record inserted but
// not yet saved has a temporary (negative) row number, replaced by the real one at its first save.
struct PersistentIdentifier {
    IdentiteDuConteneur conteneur;
    const DescriptionDeType* type = nullptr;
    qint64 ligne = 0;

    bool estTemporaire() const { return ligne < 0; }
    bool estValide() const { return type != nullptr && ligne != 0; }
    friend bool operator==(const PersistentIdentifier&, const PersistentIdentifier&) = default;
};

inline size_t qHash(const PersistentIdentifier& id, size_t seed = 0) noexcept
{
    // The opening number alone tells containers apart.
    return qHashMulti(seed, id.conteneur.ouverture, id.type, id.ligne);
}
