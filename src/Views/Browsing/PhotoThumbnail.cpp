// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/PhotoThumbnail.h"

#include "Files/ImageFileService.h"
#include "Library/Vignettes/Vignettes.h"
#include "Models/Records/Photo.h"
#include "Views/Browsing/PreviewLoader.h"
#include "Views/Browsing/RevisionsDesVignettes.h"
#include "Views/Browsing/ThumbnailCache.h"
#include "platform/Threads/Sommeil.h"

#include <QCoro/QCoroFuture>
#include <QFile>
#include <QUrl>

#include <algorithm>

PhotoThumbnail::PhotoThumbnail(
    std::shared_ptr<Photo> photo, int targetPixels, bool differe, Horloge& horloge, QObject* parent)
    : QObject(parent), photo_(std::move(photo)), targetPixels_(targetPixels), differe_(differe), horloge(&horloge)
{
    connect(&RevisionsDesVignettes::partage(), &RevisionsDesVignettes::revisionRelevee, this,
        [this](const QUuid& identifiant, int) {
            if (identifiant != photo_->identifier())
                return;
            Q_EMIT imageChangee();
            suivre();
        });
    suivre();
}

PhotoThumbnail::~PhotoThumbnail() = default;

void PhotoThumbnail::setTargetPixels(int targetPixels)
{
    targetPixels_ = targetPixels;
    suivre();
}

int PhotoThumbnail::previewEdge(int targetPixels)
{
    for (const int edge : {512, 768, 1024, 1600})
        if (edge >= targetPixels)
            return edge;
    return 2400;
}

int PhotoThumbnail::currentRevision() const
{
    return RevisionsDesVignettes::partage().numero(photo_->identifier());
}

QString PhotoThumbnail::taskKey() const
{
    return photo_->identifier().toString(QUuid::WithoutBraces).toUpper() + u'@' + QString::number(previewEdge()) + u'#'
        + QString::number(currentRevision());
}

int PhotoThumbnail::thumbnailEdge() const
{
    return int(
        std::min<qint64>(ImageFileService::tailleDesVignettes, std::max(photo_->pixelWidth(), photo_->pixelHeight())));
}

std::optional<QImage> PhotoThumbnail::shownImage() const
{
    if (refined_ && refined_->id == photo_->identifier() && refined_->revision == currentRevision())
        return refined_->image;
    return ThumbnailCache::cached(*photo_);
}

bool PhotoThumbnail::charge() const
{
    return tache && !tache->estFinie();
}

void PhotoThumbnail::suivre()
{
    const QString cle = taskKey();
    // A load begun while the photo's file was missing begins again once the file is back: the
    // thumbnail can be made from it now, and refined.
    const bool retrouve = lanceeSansFichier && !photo_->fileIsMissing();
    if (tache && cle == cleDeLaTache && !retrouve)
        return;
    cleDeLaTache = cle;
    lanceeSansFichier = photo_->fileIsMissing();
    // The load running is dropped, so cancelled, before the next one starts.
    tache.reset();
    tache.emplace([this](std::stop_token jeton) { return load(std::move(jeton)); });
}

void PhotoThumbnail::epingler(const QImage& image, int revision)
{
    refined_ = RefinedPreview{photo_->identifier(), image, revision};
    Q_EMIT imageChangee();
}

// Once the task is cancelled this object may be gone: after each await, the token is looked at
// before anything else.
QCoro::Task<void> PhotoThumbnail::load(std::stop_token jeton)
{
    const int cible = targetPixels_;
    const int edge = previewEdge();
    const int revision = currentRevision();
    const QUuid id = photo_->identifier();

    if (refined_ && (refined_->id != id || refined_->revision != revision)) {
        refined_.reset();
        Q_EMIT imageChangee();
    }

    if (const auto image = ThumbnailCache::cached(*photo_)) {
        if (!refined_)
            epingler(*image, revision);
    } else {
        // While the file stays missing, a photo found to have no thumbnail has none still.
        if (photo_->fileIsMissing()) {
            if (ThumbnailCache::connueSansVignette(id))
                co_return;
        } else
            ThumbnailCache::oublierSansVignette(id);
        // Made on a worker, and asked for on the next turn: a paint that meets many new cells does
        // not look up their files, read their stored bytes and start their work inside itself.
        co_await ceder();
        if (jeton.stop_requested())
            co_return;
        std::optional<QByteArray> repli;
        if (!QFile::exists(cheminDeLaVignette(id)))
            repli = photo_->thumbnailData();
        std::optional<QString> fichier;
        if (!photo_->fileIsMissing())
            fichier = photo_->imageURL().toLocalFile();
        auto futur = ThumbnailCache::warm(id, repli, fichier);
        const std::optional<QImage> obtenue = co_await futur;
        // Noted even when this load was cancelled meanwhile: the answer holds for the next cell,
        // unless the photo's images were thrown away meanwhile.
        if (!obtenue && !fichier && RevisionsDesVignettes::partage().numero(id) == revision)
            ThumbnailCache::noterSansVignette(id);
        if (jeton.stop_requested() || !obtenue)
            co_return;
        if (!refined_)
            epingler(*obtenue, revision);
    }

    if (photo_->fileIsMissing() || !(thumbnailEdge() + marge < cible))
        co_return;
    if (const auto apercu = PreviewLoader::partage().cached(id, edge)) {
        epingler(*apercu, revision);
        co_return;
    }
    if (differe_) {
        co_await dormir(delaiDuDiffere, jeton, *horloge);
        if (jeton.stop_requested())
            co_return;
    }
    auto futur = PreviewLoader::partage().image(id, photo_->imageURL().toLocalFile(), edge);
    const std::optional<QImage> apercu = co_await futur;
    if (jeton.stop_requested())
        co_return;
    if (apercu)
        epingler(*apercu, revision);
}
