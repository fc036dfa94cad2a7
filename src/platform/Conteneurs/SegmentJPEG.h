// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Conteneurs/ResultatDeFormat.h"

#include <QByteArray>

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
