// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers that turn one property list into the keys, the accessors and the store description of a
// record type, so that each record's properties are described exactly once.
//
// A list names each property with P (always has a value) or O (optional):
//   P(name, Setter, C++ type, stored kind, default expression)
//   O(name, Setter, C++ type, stored kind, kept outside the table)

#include "platform/Store/ModelRecord.h"

#include <QDateTime>
#include <QStringList>
#include <QUuid>

#include <optional>

#define PV_CLE_P(nom, Setter, Type, genre, defaut) nom,
#define PV_CLE_O(nom, Setter, Type, genre, externe) nom,

#define PV_ACCESSEURS_P(nom, Setter, Type, genre, defaut)      \
    [[nodiscard]] Type nom() const                             \
    {                                                          \
        return lire<Type>(int(Cle::nom));                      \
    }                                                          \
    void Setter(const Type& valeur)                            \
    {                                                          \
        setValeur(int(Cle::nom), QVariant::fromValue(valeur)); \
    }
#define PV_ACCESSEURS_O(nom, Setter, Type, genre, externe) \
    [[nodiscard]] std::optional<Type> nom() const          \
    {                                                      \
        return lireOptionnel<Type>(int(Cle::nom));         \
    }                                                      \
    void Setter(const std::optional<Type>& valeur)         \
    {                                                      \
        ecrireOptionnel<Type>(int(Cle::nom), valeur);      \
    }

#define PV_DESCRIPTION_P(nom, Setter, Type, genre, defaut)                              \
    DescriptionDePropriete{QStringLiteral(#nom), GenreDePropriete::genre, false, false, \
        +[]() -> QVariant { return QVariant::fromValue(Type(defaut)); }},
#define PV_DESCRIPTION_O(nom, Setter, Type, genre, externe) \
    DescriptionDePropriete{QStringLiteral(#nom), GenreDePropriete::genre, true, externe, nullptr},

namespace ValeursNeuves {
inline QUuid uuid()
{
    return QUuid::createUuid();
}
inline QDateTime maintenant()
{
    return QDateTime::currentDateTimeUtc();
}
} // namespace ValeursNeuves
