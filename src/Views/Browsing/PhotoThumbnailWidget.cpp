// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/PhotoThumbnailWidget.h"

#include "Views/Browsing/DessinDeVignette.h"
#include "Views/Browsing/PhotoThumbnail.h"
#include "Views/Kit/Base/Palette.h"

#include <QPainter>

// Shows one photo's image: setPhoto replaces the PhotoThumbnail that loads it, whose imageChangee
// schedules a repaint, and paintEvent draws from it or fills the backdrop without one.
PhotoThumbnailWidget::PhotoThumbnailWidget(QWidget* parent)
    : QWidget(parent), targetPixels(pixelsDeLEntete), horloge(&Horloge::systeme())
{
}

PhotoThumbnailWidget::PhotoThumbnailWidget(
    std::shared_ptr<Photo> photo, int targetPixels, Horloge& horloge, QWidget* parent)
    : QWidget(parent), targetPixels(targetPixels), horloge(&horloge)
{
    setPhoto(std::move(photo));
}

// Defined here because unique_ptr needs the complete PhotoThumbnail to delete it.
PhotoThumbnailWidget::~PhotoThumbnailWidget() = default;

void PhotoThumbnailWidget::setPhoto(std::shared_ptr<Photo> photo)
{
    // Destroying the old thumbnail cancels its load and ends its connection; a null photo then
    // leaves none.
    vignette_.reset();
    if (photo) {
        vignette_ = std::make_unique<PhotoThumbnail>(std::move(photo), targetPixels, false, *horloge);
        connect(vignette_.get(), &PhotoThumbnail::imageChangee, this, qOverload<>(&QWidget::update));
    }
    // Covers the null photo, and an imageChangee emitted during the thumbnail's construction,
    // before the connect above.
    update();
}

void PhotoThumbnailWidget::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    if (vignette_)
        dessinerLaVignette(peintre, QRectF(rect()), *vignette_, this);
    else
        peintre.fillRect(rect(), Palette::couleur(CouleurDePalette::fondDeVignette, this));
}
