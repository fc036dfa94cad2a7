// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QUuid>

#include <mutex>
#include <optional>

// Thumbnail images held in memory, keyed by the upper-case form of the photo identifier (the
// name of the thumbnail file without ".jpg"). Safe to use from any thread.
class CacheDeVignettes {
public:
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

private:
    mutable std::mutex verrou;
    QHash<QString, QImage> images;
};
