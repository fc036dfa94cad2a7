// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <memory>

class Horloge;
class Photo;
class PhotoThumbnail;

// One photo's image filling the widget, as the inspector's header shows it: loaded at once
// (no deferral) for a long side of 1024 device pixels, drawn by dessinerLaVignette. The widget
// sets no size of its own; its parent sizes it.
class PhotoThumbnailWidget final : public QWidget {
    Q_OBJECT
public:
    static constexpr int pixelsDeLEntete = 1024;

    explicit PhotoThumbnailWidget(QWidget* parent = nullptr);
    PhotoThumbnailWidget(std::shared_ptr<Photo> photo, int targetPixels, Horloge& horloge, QWidget* parent = nullptr);
    ~PhotoThumbnailWidget() override;

    // Shows another photo (none: the backdrop alone); its load starts at once.
    void setPhoto(std::shared_ptr<Photo> photo);
    [[nodiscard]] const PhotoThumbnail* vignette() const { return vignette_.get(); }

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    int targetPixels;
    Horloge* horloge;
    std::unique_ptr<PhotoThumbnail> vignette_;
};
