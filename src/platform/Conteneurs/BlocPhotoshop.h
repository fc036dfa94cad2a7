// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Conteneurs/ResultatDeFormat.h"

#include <QByteArray>
#include <QList>

#include <optional>

// The Photoshop image resources that a JPEG carries in its APP13 segments, kept whole across a
// rewrite of the file by the image library: before the rewrite the file keeps a single IPTC
// resource (the library would otherwise merge or drop the others), after it every saved resource
// is put back around the IPTC record the library wrote, with a fresh MD5 digest of that record.
// Whole files in memory, nothing on disk, no state: callable from any thread.
namespace BlocPhotoshop {

inline constexpr quint16 numeroIPTC = 1028;
inline constexpr quint16 numeroEmpreinte = 1061;

// One image resource.
struct Ressource {
    QByteArray signature; // 4 bytes, as found ("8BIM", "MeSa", "PHUT", "AgHg", "DCSR")
    quint16 numero = 0;
    QByteArray nom;     // as stored: length byte, name bytes, padding to an even length
    QByteArray donnees; // without the padding byte

    friend bool operator==(const Ressource&, const Ressource&) = default;
};

// The 14 bytes "Photoshop 3.0" and a NUL that open a Photoshop APP13 payload.
[[nodiscard]] const QByteArray& entete();

// The resource signatures accepted.
[[nodiscard]] const QList<QByteArray>& signatures();

struct AvantEcriture {
    QByteArray octets;           // the file with a single IPTC resource left in its block
    QList<Ressource> ressources; // every resource the file held
};

// The bytes to give the image library instead of the file, and every resource of the file.
// `introuvable` when the file has no Photoshop block: the library then gets the file as it is.
[[nodiscard]] ResultatDeFormat<AvantEcriture> avantEcriture(const QByteArray& fichier);

// The library's output with the saved resources put back (or, without saved resources, with its
// own block reduced to one IPTC resource and its digest). A failure means the block cannot be
// put back safely and the output must not be kept.
[[nodiscard]] ResultatDeFormat<QByteArray> apresEcriture(
    const QByteArray& sortie, const std::optional<QList<Ressource>>& ressources);

} // namespace BlocPhotoshop
