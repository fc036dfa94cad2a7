// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// The resolution written in a photo file, in dots per inch rounded to the nearest integer (halves
// away from zero: 299.5 gives 300); none when the file gives none, is missing or cannot be read.
// Answers are kept in memory per file and modification time, so a file is read once as long as it
// is not rewritten; a file without a resolution is not opened again either. Runs on any thread;
// the file's metadata only is read, never its pixels.
[[nodiscard]] std::optional<int> resolutionDuFichier(const QString& chemin);

// The process-wide memory of resolutions: "<path>|<modification time in seconds since 1970>" to
// the resolution found, 0 when there is none. Thread-safe.
namespace CacheDesResolutions {
[[nodiscard]] std::optional<int> valeur(const QString& cle);
void ranger(const QString& cle, int resolution);
// Forgets every answer (the system may drop entries at any time; nothing depends on them).
void vider();
// The key of a file now: its path and the modification time read from the disk (0 when that
// time cannot be read).
[[nodiscard]] QString cleDuFichier(const QString& chemin);
} // namespace CacheDesResolutions
