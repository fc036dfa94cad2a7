// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Conteneurs/ResultatDeFormat.h"

#include <QByteArray>
#include <QList>

#include <functional>

// One JPEG marker segment: from its 0xFF marker byte to one past its last byte.
struct SegmentJPEG {
    qint64 debut = 0;
    qint64 fin = 0;
    quint8 marqueur = 0; // the byte after 0xFF (0xED for APP13)

    friend bool operator==(const SegmentJPEG&, const SegmentJPEG&) = default;
};

namespace MarqueurJPEG {
inline constexpr quint8 app1 = 0xE1;
inline constexpr quint8 app13 = 0xED;
inline constexpr quint8 debutDuScan = 0xDA;
inline constexpr quint8 finDImage = 0xD9;
} // namespace MarqueurJPEG

// True when the data hold more than 4 bytes and begin with the start-of-image marker.
[[nodiscard]] bool commenceCommeUnJPEG(const QByteArray& fichier);

// The next marker from `position` on, which must hold 0xFF. Fill bytes (0xFF 0xFF) and markers
// without a length (0x01, 0xD0 to 0xD7) are stepped over. The start of scan and the end of image
// come back as two-byte segments; any other marker as the segment its length declares, whose end
// may lie past the end of the data (the caller decides what that means). At least 4 bytes must
// remain at every marker; a marker 0x00 or 0xD8 and a length below 2 are invalid.
[[nodiscard]] ResultatDeFormat<SegmentJPEG> marqueurSuivant(const QByteArray& fichier, qint64 position);

// The bytes of a source from `position` on, at most `longueur` of them; fewer at its end, none past
// it or when it cannot be read.
using LectureDOctets = std::function<QByteArray(qint64 position, qint64 longueur)>;

// The bytes of `fichier` through a LectureDOctets, without a copy; the array must outlive it.
[[nodiscard]] LectureDOctets lectureDe(const QByteArray& fichier);

// The marker segments that follow a start of scan whose header ends at `debut`, in file order:
// the entropy-coded data of each scan are stepped over (a 0xFF byte there is followed by 0x00 or
// by a restart marker), and so are fill bytes and markers without a length; a later start of scan
// comes back with its header, as a segment of its declared length. The walk ends at the end of
// image; it also ends, keeping what it found, where the bytes end, a length is below 2, a segment
// would run past the end or a start of image stands: what follows is no segment of this image.
[[nodiscard]] QList<SegmentJPEG> segmentsApresLeScan(const LectureDOctets& lire, qint64 debut);
