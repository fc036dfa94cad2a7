// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/PreviewLoader.h"

#include "Files/ImageFileService.h"
#include "Library/Vignettes/CacheDeVignettes.h"
#include "platform/Threads/FileSerie.h"

// Serves photo renderings from memory when it can, and otherwise has a serial queue make them from
// the image file. The mutex guards the cache alone and is released while an image is being
// rendered, so cached() can answer meanwhile.
PreviewLoader::PreviewLoader() : queue(std::make_unique<FileSerie>(QStringLiteral("com.pictavo.preview"))) {}

PreviewLoader::~PreviewLoader() = default;

PreviewLoader& PreviewLoader::partage()
{
    static PreviewLoader instance;
    return instance;
}

QString PreviewLoader::cle(const QUuid& identifiant, int edge)
{
    return CacheDeVignettes::cle(identifiant) + u'@' + QString::number(edge);
}

std::optional<QImage> PreviewLoader::cached(const QUuid& identifiant, int edge) const
{
    const std::lock_guard garde(verrou);
    return cache.objet(cle(identifiant, edge));
}

QFuture<std::optional<QImage>> PreviewLoader::image(const QUuid& identifiant, const QString& chemin, int edge)
{
    if (auto image = cached(identifiant, edge))
        return QtFuture::makeReadyFuture(std::move(image));
    // The job does not look in the cache again: two requests for the same key that both miss
    // render the file twice. A failed rendering stores nothing, so the next request tries the file
    // again.
    return queue->executer([this, identifiant, chemin, edge]() -> std::optional<QImage> {
        auto image = ImageFileService::thumbnail(chemin, edge);
        if (image) {
            const std::lock_guard garde(verrou);
            // The second figure is a full square at four bytes a pixel: 2400 × 2400 × 4 =
            // 23,040,000 for edge 2400.
            cache.ranger(cle(identifiant, edge), *image, CacheACout::cout(*image, qint64(edge) * edge * 4));
        }
        return image;
    });
}

void PreviewLoader::remove(const QUuid& identifiant)
{
    const std::lock_guard garde(verrou);
    for (const int edge : edges)
        cache.retirer(cle(identifiant, edge));
}

void PreviewLoader::toutRetirer()
{
    const std::lock_guard garde(verrou);
    cache.toutRetirer();
}

void PreviewLoader::attendre()
{
    queue->attendre();
}
