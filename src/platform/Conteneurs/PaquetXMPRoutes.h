// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The per-container routes of PaquetXMP, apart so that tests can reach them.

#include "platform/Conteneurs/PaquetXMP.h"
#include "platform/Conteneurs/SegmentJPEG.h"

#include <QList>

#include <optional>

namespace PaquetXMP {

struct SegmentXMP {
    SegmentJPEG segment;
    PlageDOctets paquet; // after the 29-byte header, to the end of the segment
};

struct EntreeTIFF {
    qint64 entree = 0; // offset of the IFD entry of tag 700
    bool petitBoutiste = false;
    PlageDOctets valeur;
    PlageDOctets repertoire; // the first IFD as its entry count declares it, next-IFD offset included
};

struct RessourceXMP {
    PlageDOctets section;   // the image-resource section
    PlageDOctets ressource; // the whole resource, its padding byte included when present
    PlageDOctets donnees;
};

// One ISO base media file format box.
struct Boite {
    QString type;
    qint64 debut = 0; // its size field
    qint64 corps = 0; // its payload, after an 8- or 16-byte header
    qint64 fin = 0;
    bool jusquALaFin = false; // its size field holds 0: it runs to the end of its parent
};

// Where a HEIF file keeps its XMP item, and the `iloc` fields that locate it.
struct ElementHEIF {
    PlageDOctets paquet;
    qint64 champDecalage = 0;
    int largeurDecalage = 0;
    qint64 champLongueur = 0;
    int largeurLongueur = 0;
    qint64 decalageDeBase = 0;
    qint64 champBase = 0;
    int largeurBase = 0;
    bool dansLeFichier = true; // construction method 0; false for data inside `idat`
    // The bytes of every other item, when the whole item table could be read: those the packet
    // shares with none of them can be cleared once it has moved.
    std::optional<QList<PlageDOctets>> autresElements;
};

[[nodiscard]] ResultatDeFormat<SegmentXMP> segmentJPEG(const QByteArray& fichier);
// Every standard XMP segment of a JPEG, in file order: before its first scan, then after it as far
// as its segments walk (segmentsApresLeScan).
[[nodiscard]] ResultatDeFormat<QList<SegmentXMP>> segmentsXMPJPEG(const QByteArray& fichier);
// The extended XMP packet of a JPEG whose digest (32 hexadecimal digits) is `guid`, put together
// from its parts; none when a part is missing, the parts disagree, the whole is larger than the
// file or 16 MiB, or its MD5 digest is not `guid`.
[[nodiscard]] std::optional<QByteArray> xmpEtenduJPEG(const QByteArray& fichier, QByteArrayView guid);
// The JPEG with the extended XMP packet `paquet`, of digest `guid`, in parts right after its first
// standard XMP segment, in place of every part of extended XMP it had.
[[nodiscard]] ResultatDeFormat<QByteArray> avecXMPEtendu(
    const QByteArray& fichier, const QByteArray& guid, const QByteArray& paquet);
[[nodiscard]] ResultatDeFormat<EntreeTIFF> entreeTIFF(const QByteArray& fichier);
[[nodiscard]] ResultatDeFormat<RessourceXMP> ressourcePhotoshop(const QByteArray& fichier);
[[nodiscard]] ResultatDeFormat<ElementHEIF> elementHEIF(const QByteArray& fichier);

[[nodiscard]] ResultatDeFormat<QByteArray> remplacerJPEG(const QByteArray& fichier, const QByteArray& paquet);
[[nodiscard]] ResultatDeFormat<QByteArray> remplacerTIFF(const QByteArray& fichier, const QByteArray& paquet);
[[nodiscard]] ResultatDeFormat<QByteArray> remplacerPhotoshop(const QByteArray& fichier, const QByteArray& paquet);
[[nodiscard]] ResultatDeFormat<QByteArray> remplacerHEIF(const QByteArray& fichier, const QByteArray& paquet);

// The consecutive boxes between two offsets. The list stops, keeping what it found, at fewer
// than 8 remaining bytes, a size that breaks the rules or a box that runs past `fin`.
[[nodiscard]] QList<Boite> boites(const QByteArray& fichier, qint64 debut, qint64 fin);

// The number of the first `infe` entry of `iinf` that declares an "application/rdf+xml" item.
[[nodiscard]] std::optional<qint64> numeroDeLElementXMP(const QByteArray& fichier, const Boite& iinf);

// A HEIF file without an XMP item given one: an `infe` entry, an `iloc` entry, a `cdsc`
// reference to the primary item and the packet in a new `mdat` at the end; `meta` and every box
// size and file offset it holds that the growth of `meta` moves are fixed.
[[nodiscard]] ResultatDeFormat<QByteArray> insererHEIF(const QByteArray& fichier, const QByteArray& paquet);

// The UTF-8 text from `position` to the first NUL byte or `fin`; `position` moves past the NUL,
// never past `fin`.
[[nodiscard]] QString chaineTerminee(const QByteArray& fichier, qint64& position, qint64 fin);

} // namespace PaquetXMP
