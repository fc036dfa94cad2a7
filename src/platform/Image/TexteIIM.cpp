// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Image/TexteIIM.h"

#include <array>

namespace {

// Windows-1252 at 0x80 to 0x9F; the five bytes it leaves undefined keep their Latin-1 value.
constexpr std::array<char16_t, 32> windows1252{0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
    0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
    0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString depuisWindows1252(QByteArrayView octets)
{
    // Each byte gives exactly one UTF-16 unit, so the size is known beforehand and the loop fills
    // every position.
    QString texte(octets.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < octets.size(); ++i) {
        const auto octet = static_cast<unsigned char>(octets[i]);
        // Index 0 of the table stands for 0x80, which gives U+20AC; any byte outside the range is
        // its own code point, as 0xE9 gives U+00E9.
        texte[i] = octet >= 0x80 && octet <= 0x9F ? QChar(windows1252[octet - 0x80]) : QChar(char16_t(octet));
    }
    return texte;
}

} // namespace

QString texteIIM(QByteArrayView octets, bool declareUtf8)
{
    // A declared record is decoded as UTF-8 even when its bytes are invalid.
    if (declareUtf8 || octets.isValidUtf8())
        return QString::fromUtf8(octets);
    return depuisWindows1252(octets);
}
