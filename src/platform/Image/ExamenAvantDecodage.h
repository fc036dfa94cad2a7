// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

// What a glance at an image file tells before any decoder or metadata reader runs on it: its size
// and its holes from the file system and, for a JPEG, the chain of its segments up to its frame,
// a few bytes each. A file of several gigabytes, a file that is mostly holes (a preallocated
// download never finished) or a JPEG whose segments lead into zeros would otherwise be read whole
// by the readers, each in turn, before they give up or make a picture of zeros.
namespace ExamenAvantDecodage {

// No photo file above this size (1 GiB) is decoded or read for its metadata.
inline constexpr qint64 tailleMaximale = qint64(1) << 30;

// A JPEG's frame must begin within this many bytes of its start (64 MiB): room for every ICC
// profile piece (at most 255 of 64 KiB), an extended XMP of several megabytes and the rest.
inline constexpr qint64 octetsAvantLImage = qint64(64) << 20;

enum class Verdict : std::uint8_t {
    lisible,   // nothing against reading it (which may still fail)
    tropGrand, // above tailleMaximale
    sansImage, // a JPEG whose sound segments end the image before any frame: metadata, no picture
    illisible, // no regular file, mostly holes, or a JPEG whose segments are not a JPEG's
};

[[nodiscard]] Verdict examiner(const QString& chemin);

// The bytes of a source from `position` on, at most `longueur` of them; fewer at its end, none
// past it or when it cannot be read.
using Lecture = std::function<QByteArray(qint64 position, qint64 longueur)>;

// The walk of a JPEG's segments, from the start-of-image marker that the first two bytes of a
// source of `taille` bytes must hold: lisible when a frame or a scan begins before
// octetsAvantLImage, sansImage when the end of image comes first, illisible otherwise (no JPEG
// start, a byte other than a marker where one must stand, a length below 2 or past the end).
// Fill bytes 0xFF before a marker are passed over, as the JPEG standard allows. Reads a few
// kilobytes at each segment's head, never a segment's body, and nothing past octetsAvantLImage.
[[nodiscard]] Verdict examinerUnJPEG(const Lecture& lire, qint64 taille);

} // namespace ExamenAvantDecodage
