// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/ThumbnailCache.h"

#include "Files/ImageFileService.h"
#include "Library/Vignettes/CacheDeVignettes.h"
#include "Library/Vignettes/Vignettes.h"
#include "Models/Records/Photo.h"
#include "Views/Browsing/DecodageDeVignette.h"
#include "Views/Tutoriel/PhotosDeDemo.h"
#include "platform/Threads/PrioriteDuFil.h"
#include "platform/Threads/SurUnFil.h"

#include <QFile>
#include <QSet>
#include <QThreadPool>

namespace ThumbnailCache {

namespace {

// The thumbnail file's bytes; none when it cannot be read.
std::optional<QByteArray> lireLeFichier(const QUuid& identifiant)
{
    QFile fichier(cheminDeLaVignette(identifiant));
    if (!fichier.open(QIODevice::ReadOnly))
        return std::nullopt;
    // An empty file that reads without error gives an empty array, not none, so produire still
    // tries to decode it.
    QByteArray octets = fichier.readAll();
    // readAll can return the bytes it got before an error; checking afterwards keeps a partial
    // read from passing for a whole file.
    if (fichier.error() != QFileDevice::NoError)
        return std::nullopt;
    return octets;
}

// Gives encoded JPEG bytes rather than an image, so that produire can decode and store the very
// same bytes. None when no thumbnail can be made from the file.
std::optional<QByteArray> faireDepuis(const QString& chemin)
{
    const auto image = ImageFileService::thumbnail(chemin, ImageFileService::tailleDesVignettes);
    if (!image)
        return std::nullopt;
    return ImageFileService::jpegData(*image, ImageFileService::qualiteDesVignettes);
}

// The set has no lock, so it belongs to the main thread; produire, which runs on the pool, reports
// none through its result and leaves the noting to its caller.
QSet<QUuid>& sansVignette()
{
    static QSet<QUuid> identifiants;
    return identifiants;
}

} // namespace

std::optional<QImage> cached(const Photo& photo)
{
    return CacheDeVignettes::partage().cached(photo);
}

void remove(const Photo& photo)
{
    CacheDeVignettes::partage().remove(photo);
    sansVignette().remove(photo.identifier());
}

bool connueSansVignette(const QUuid& identifiant)
{
    return sansVignette().contains(identifiant);
}

void noterSansVignette(const QUuid& identifiant)
{
    sansVignette().insert(identifiant);
}

void oublierSansVignette(const QUuid& identifiant)
{
    sansVignette().remove(identifiant);
}

QThreadPool& queue()
{
    // Built once, on first use, and never deleted, so no pool destructor waits for running work
    // when the process exits.
    static QThreadPool* const reserve = [] {
        auto* pool = new QThreadPool;
        pool->setObjectName(QStringLiteral("com.pictavo.vignettes"));
        pool->setMaxThreadCount(4);
        return pool;
    }();
    return *reserve;
}

std::optional<QImage> produire(
    const QUuid& identifiant, const std::optional<QByteArray>& repli, const std::optional<QString>& fichier)
{
    auto& cache = CacheDeVignettes::partage();
    const QString cle = CacheDeVignettes::cle(identifiant);
    // Looked up again although warm has just done so: while this request waited in the queue,
    // another one for the same photo may have filled the memory.
    if (auto image = cache.objet(cle))
        return image;

    // The tutorial's demo photos keep their thumbnails in memory, out of the user's folder.
    const bool surLeDisque = !PhotosDeDemo::estDeDemo(identifiant);
    std::optional<QImage> image;
    if (const auto octets = surLeDisque ? lireLeFichier(identifiant) : std::nullopt) {
        image = decoderLaVignette(*octets);
        // A damaged file would stand for the photo until it is invalidated: it goes, and the
        // other sources make a new one.
        if (!image)
            supprimerLesVignettes({identifiant});
    }
    // The bytes are decoded before they are written, so bytes that do not decode never become the
    // thumbnail file. With a damaged file and good bytes here, the file is deleted, then written
    // anew from these.
    if (!image && repli) {
        image = decoderLaVignette(*repli);
        if (image && surLeDisque)
            ecrireLaVignette(*repli, identifiant);
    }
    if (!image && fichier) {
        if (const auto jpeg = faireDepuis(*fichier)) {
            image = decoderLaVignette(*jpeg);
            if (image && surLeDisque)
                ecrireLaVignette(*jpeg, identifiant);
        }
    }
    // Only a success is kept; after a failure the next call goes through the sources again.
    if (image)
        cache.ranger(*image, cle);
    return image;
}

QFuture<std::optional<QImage>> warm(
    const QUuid& identifiant, const std::optional<QByteArray>& repli, const std::optional<QString>& fichier)
{
    if (auto image = CacheDeVignettes::partage().objet(CacheDeVignettes::cle(identifiant)))
        return QtFuture::makeReadyFuture(std::move(image));
    // The arguments are captured by copy because the caller's references may be gone when a thread
    // takes the work.
    return surLaReserve(queue(), [identifiant, repli, fichier] {
        PrioriteDuFil::appliquer(PrioriteDuFil::resultatAttendu);
        return produire(identifiant, repli, fichier);
    });
}

} // namespace ThumbnailCache
