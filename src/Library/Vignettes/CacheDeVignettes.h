// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Library/Vignettes/CacheACout.h"

#include <QImage>
#include <QString>
#include <QUuid>

#include <mutex>
#include <optional>

class Photo;

// Thumbnail images held in memory, keyed by the upper-case form of the photo identifier (the
// name of the thumbnail file without ".jpg"). At most 2000 images and 256 MiB (4 bytes a pixel,
// 1 for a null image): past either, the least recently used go first. Safe to use from any thread.
class CacheDeVignettes {
public:
    static constexpr qsizetype limiteDEntrees = 2000;
    static constexpr qint64 limiteDeCout = 256LL * 1024 * 1024;

    // The one thumbnail cache of the process.
    static CacheDeVignettes& partage();
    // "0A1B...-...": the upper-case identifier without braces, the key of a photo's thumbnail.
    [[nodiscard]] static QString cle(const QUuid& identifiant);

    [[nodiscard]] std::optional<QImage> objet(const QString& cle) const;
    void ranger(const QImage& image, const QString& cle);
    // Removing a key that is absent does nothing.
    void retirer(const QString& cle);
    void toutRetirer();
    [[nodiscard]] bool contient(const QString& cle) const;
    [[nodiscard]] qsizetype nombre() const;

    // The photo's image in memory, or none; never reads a file. Main thread (reads the photo).
    [[nodiscard]] std::optional<QImage> cached(const Photo& photo) const;
    // Forgets the photo's image. Main thread (reads the photo).
    void remove(const Photo& photo);

private:
    mutable std::mutex verrou;
    mutable CacheACout images{limiteDEntrees, limiteDeCout};
};
