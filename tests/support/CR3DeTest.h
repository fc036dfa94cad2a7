// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>

// Small camera files built byte by byte for the tests: TIFF directories and a Canon CR3 file
// (an ISO media file of brand "crx " whose movie box holds Canon's metadata box with the TIFF
// structures CMT1, IFD0, and CMT2, the EXIF directory), with no picture in it.
namespace CR3DeTest {

// One TIFF directory entry, little-endian.
struct Entree {
    quint16 etiquette = 0;
    quint16 type = 0;       // 2 ASCII, 3 SHORT, 4 LONG, 5 RATIONAL, 9 SLONG
    QList<quint32> nombres; // SHORT, LONG, SLONG: one value each; RATIONAL: numerator, denominator
    QByteArray texte;       // ASCII, its NUL included
};

// A little-endian TIFF structure holding one directory with the given entries (in tag order).
[[nodiscard]] QByteArray tiff(const QList<Entree>& entrees);

// A CR3 file whose IFD0 (CMT1) and EXIF directory (CMT2) are the given TIFF structures.
[[nodiscard]] QByteArray cr3(const QByteArray& ifd0, const QByteArray& exif);

// A CR3 file with the IFD0 (CMT1) and one raw image track of the given size (its picture header,
// the CMP1 box, and 16 bytes of data), which LibRaw reads; `suite` is appended after the data.
[[nodiscard]] QByteArray cr3AvecPiste(
    const QByteArray& ifd0, quint32 largeur, quint32 hauteur, const QByteArray& suite);

} // namespace CR3DeTest
