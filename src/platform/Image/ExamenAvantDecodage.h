// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

// What a glance at an image file tells before any decoder or metadata reader runs on it: its size
// from the file system and, for a JPEG, the chain of its first segments, a few bytes each. A file
// of several gigabytes, or a JPEG whose first segments lead into zeros (a sparse file), would
// otherwise be read whole by the readers, each in turn, before they give up.
namespace ExamenAvantDecodage {

// No photo file above this size (1 GiB) is decoded or read for its metadata.
inline constexpr qint64 tailleMaximale = qint64(1) << 30;

enum class Verdict : std::uint8_t {
    lisible,     // nothing against reading it (which may still fail)
    tropGrand,   // above tailleMaximale
    illisible,   // no regular file, or a JPEG whose first segments are not a JPEG's
};

[[nodiscard]] Verdict examiner(const QString& chemin);

} // namespace ExamenAvantDecodage
