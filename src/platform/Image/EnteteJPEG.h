// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <optional>
#include <utility>

// The header of a JPEG file: its bytes from the start of image to the end of the first
// start-of-scan segment, the part the metadata library rewrites; the entropy-coded data and
// whatever follows them are copied as they are. Only plain layouts are taken: segments that
// follow each other without fill bytes or markers without a length, which every reader walks the
// same way. Pure functions of their arguments but lire(), which reads an open file.
namespace EnteteJPEG {

// The header of the open file, read from its start; none when the file does not begin as a JPEG
// of a plain layout whose segments reach a start of scan, or cannot be read.
[[nodiscard]] std::optional<QByteArray> lire(int descripteur);

// The length of the header at the start of `octets`; none as for lire(), or when `octets` stop
// before the header's end.
[[nodiscard]] std::optional<qint64> longueur(const QByteArray& octets);

// The width and height of the first frame header, when `entete` is a header whole (its start of
// scan segment ends exactly at its end); none otherwise.
[[nodiscard]] std::optional<std::pair<qint64, qint64>> tailleEnPixels(const QByteArray& entete);

// Whether the image data of the whole header `entete` are its first scan alone: a sequential frame
// (not progressive, not hierarchical) whose first scan codes every one of its components. Nothing
// but the end of image then follows the scan's data; any other frame has more scans, and segments
// between them.
[[nodiscard]] bool unSeulScan(const QByteArray& entete);

} // namespace EnteteJPEG
