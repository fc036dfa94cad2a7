// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Library/Vignettes/CacheACout.h"

#include <QFuture>
#include <QImage>
#include <QString>
#include <QUuid>

#include <array>
#include <memory>
#include <mutex>
#include <optional>

class FileSerie;

// Larger renderings of the photos at five fixed long-edge sizes, made one at a time from the
// photo's image file on one serial queue ("com.pictavo.preview") and kept in memory only: at most
// 60 images and 160 MiB, the least recently used going first. Requests are not merged, and a
// cancelled waiter does not stop the work. Safe to use from any thread.
class PreviewLoader {
public:
    static constexpr std::array<int, 5> edges{512, 768, 1024, 1600, 2400};
    static constexpr qsizetype limiteDEntrees = 60;
    static constexpr qint64 limiteDeCout = 160LL * 1024 * 1024;

    static PreviewLoader& partage();
    // "<identifier in upper case>@<edge>".
    [[nodiscard]] static QString cle(const QUuid& identifiant, int edge);

    PreviewLoader();
    ~PreviewLoader();
    PreviewLoader(const PreviewLoader&) = delete;
    PreviewLoader& operator=(const PreviewLoader&) = delete;

    // The rendering in memory, or none.
    [[nodiscard]] std::optional<QImage> cached(const QUuid& identifiant, int edge) const;
    // A rendering of the file whose long side is at most `edge` pixels, from memory or made on the
    // queue; none when the file cannot be read. Await the future from a main-thread task.
    [[nodiscard]] QFuture<std::optional<QImage>> image(const QUuid& identifiant, const QString& chemin, int edge);
    // Forgets the photo's renderings at every edge.
    void remove(const QUuid& identifiant);
    void toutRetirer();
    // Blocks until the work queued so far is done (tests). Not from the queue.
    void attendre();

private:
    mutable std::mutex verrou;
    mutable CacheACout cache{limiteDEntrees, limiteDeCout};
    std::unique_ptr<FileSerie> queue;
};
