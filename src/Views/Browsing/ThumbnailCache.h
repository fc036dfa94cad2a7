// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QString>
#include <QUuid>

#include <optional>

class Photo;
class QThreadPool;

// The photos' thumbnails (at most 640 pixels on the long side): in memory in the one
// CacheDeVignettes of the process, on disk in the library's thumbnail files, which are made when
// missing from the bytes still held in the photo record or from the photo's image file. Decoding
// and file work run on a pool of 4 threads ("com.pictavo.vignettes"); callers await the future
// from a main-thread task. Requests are not merged, and a cancelled waiter does not stop the work:
// its image still lands in memory and its file on disk. The pool's threads run below the main
// thread's priority (PrioriteDuFil::resultatAttendu): the window keeps its core while they decode.
namespace ThumbnailCache {

// The photo's image in memory, or none; never reads a file. Main thread.
[[nodiscard]] std::optional<QImage> cached(const Photo& photo);
// Forgets the photo's image in memory, and that it had none. Main thread.
void remove(const Photo& photo);

// The photos whose thumbnail was asked for while their file was missing and that had none (no
// thumbnail file, no stored bytes that decode): while the file stays missing, asking again would
// give none again, so views ask once. The note holds until remove() or forgetting it; a view that
// finds the file there again asks again and forgets it. Main thread.
[[nodiscard]] bool connueSansVignette(const QUuid& identifiant);
void noterSansVignette(const QUuid& identifiant);
void oublierSansVignette(const QUuid& identifiant);

// The photo's thumbnail from memory, else (on the pool) from its thumbnail file, else from
// `repli` when it decodes (written to the thumbnail file), else made from `fichier` (640 pixels, JPEG quality
// 0.82, written to the thumbnail file); none when no source gives one. A thumbnail file that reads
// but does not decode whole is deleted and the next sources are tried. The image is kept in
// memory. Any thread; the future ends on the pool, or at once on a memory hit.
[[nodiscard]] QFuture<std::optional<QImage>> warm(
    const QUuid& identifiant, const std::optional<QByteArray>& repli, const std::optional<QString>& fichier);

// What warm's work does on the pool, on the calling thread (memory first).
[[nodiscard]] std::optional<QImage> produire(
    const QUuid& identifiant, const std::optional<QByteArray>& repli, const std::optional<QString>& fichier);

// The pool of the thumbnail work: 4 threads.
[[nodiscard]] QThreadPool& queue();

} // namespace ThumbnailCache
