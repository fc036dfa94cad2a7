// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Threads/Horloge.h"
#include "platform/Threads/TachePrincipale.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>
#include <stop_token>

class Photo;

// What draws one photo's image needs: the best image at hand (the image pinned earlier, else the
// thumbnail in memory), and the loading of the thumbnail and, when the place drawn on needs more
// pixels than a thumbnail has, of a larger preview. The grid keeps one per visible cell and drops
// it when the cell goes; the inspector's header keeps one. Each load is a main-thread task keyed
// by taskKey: a new key (an edge bucket crossed, a revision raised) cancels it and starts another,
// and dropping the object cancels it, as does the photo's file found again after a load began
// without it. A cancelled load changes nothing here (the images it caused to be made still fill
// the caches). A photo whose file is missing and that had no thumbnail is asked for once
// (ThumbnailCache::connueSansVignette). Main thread.
class PhotoThumbnail final : public QObject {
    Q_OBJECT
public:
    // The image the view obtained last, for a photo at a revision.
    struct RefinedPreview {
        QUuid id;
        QImage image;
        int revision = 0;
    };

    // How long a deferred load waits before it asks for a preview not in memory.
    static constexpr Horloge::Duree delaiDuDiffere{130};
    // A thumbnail within this many pixels of the target is used as it is.
    static constexpr int marge = 8;

    // Starts loading at once. `differe`: a preview not in memory is asked for only once the load
    // has lasted 130 ms on `horloge` (the grid's cells); else at once (the inspector).
    PhotoThumbnail(std::shared_ptr<Photo> photo, int targetPixels, bool differe, Horloge& horloge = Horloge::systeme(),
        QObject* parent = nullptr);
    ~PhotoThumbnail() override;

    [[nodiscard]] const std::shared_ptr<Photo>& photo() const { return photo_; }
    [[nodiscard]] int targetPixels() const { return targetPixels_; }
    // The device pixels the image's long side is drawn on; a new edge bucket restarts the load.
    void setTargetPixels(int targetPixels);
    [[nodiscard]] bool differe() const { return differe_; }

    // The first of 512, 768, 1024 and 1600 at least `targetPixels`; 2400 above 1600.
    [[nodiscard]] static int previewEdge(int targetPixels);
    [[nodiscard]] int previewEdge() const { return previewEdge(targetPixels_); }
    [[nodiscard]] int currentRevision() const;
    // "<identifier>@<edge>#<revision>".
    [[nodiscard]] QString taskKey() const;
    // The long side the photo's thumbnail can have: min(640, the photo's larger side).
    [[nodiscard]] int thumbnailEdge() const;
    // The pinned image when it is this photo's at the current revision, else the thumbnail in
    // memory, else none (the view then shows its symbol).
    [[nodiscard]] std::optional<QImage> shownImage() const;
    [[nodiscard]] const std::optional<RefinedPreview>& refined() const { return refined_; }
    // A load runs (started and not yet ended).
    [[nodiscard]] bool charge() const;

Q_SIGNALS:
    // What shownImage gives may have changed: draw again.
    void imageChangee();

private:
    void suivre();
    QCoro::Task<void> load(std::stop_token jeton);
    void epingler(const QImage& image, int revision);

    std::shared_ptr<Photo> photo_;
    int targetPixels_;
    bool differe_;
    Horloge* horloge;
    std::optional<RefinedPreview> refined_;
    QString cleDeLaTache;
    // The photo's file was missing when the load began.
    bool lanceeSansFichier = false;
    std::optional<TachePrincipale<void>> tache;
};
