// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

// Bounds-checked integer access to a whole file held in memory. Every offset and size read from a
// file goes through these before it is used.
namespace Octets {

// a + b, or nothing when the sum does not fit a signed 64-bit integer.
[[nodiscard]] std::optional<qint64> somme(qint64 a, qint64 b);

// True when [position, position + taille) lies inside the data (and both are non-negative).
[[nodiscard]] bool dansLesBornes(const QByteArray& donnees, qint64 position, qint64 taille);

// The unsigned integer of `largeur` bytes at `position`, little-endian when `petitBoutiste` is
// set and big-endian otherwise; nothing when the bytes run outside the data. A width of 0 reads
// 0; a field wider than 8 bytes keeps its last 8 bytes.
[[nodiscard]] std::optional<quint64> entier(
    const QByteArray& donnees, qint64 position, int largeur, bool petitBoutiste);
[[nodiscard]] std::optional<quint64> entierGrandBoutiste(const QByteArray& donnees, qint64 position, int largeur);

// The same read as a signed offset: nothing also when the value does not fit qint64.
[[nodiscard]] std::optional<qint64> positionGrandBoutiste(const QByteArray& donnees, qint64 position, int largeur);

// Writes `valeur` over exactly `largeur` bytes at `position`, in the given byte order; bytes of
// a field wider than 8 bytes beyond the value's 8 are 0. The field must lie inside the data.
void ecrireEntier(QByteArray& donnees, qint64 position, quint64 valeur, int largeur, bool petitBoutiste);

// The low 16 or 32 bits of a value as big-endian bytes, to append.
[[nodiscard]] QByteArray grandBoutiste16(quint16 valeur);
[[nodiscard]] QByteArray grandBoutiste32(quint32 valeur);

// The 16-byte MD5 digest of the bytes.
[[nodiscard]] QByteArray md5(QByteArrayView donnees);

} // namespace Octets
