// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Browsing/DefilementDeLaGrille.h"

#include <QAbstractScrollArea>

class PhotoGridView;

// The scrolling area of the photo grid: its viewport paints the rows in view and takes the
// keyboard focus, and it tells the geometry tracker where the content stands. The grid view
// (PhotoGridView) does the rest; this class hands it the viewport's events.
class GrilleDesPhotos final : public QAbstractScrollArea, public DefilementDeLaGrille {
    Q_OBJECT
public:
    explicit GrilleDesPhotos(PhotoGridView& vue);

    // The top of the shown part of the content.
    [[nodiscard]] double haut() const;
    // The scroll range for a content this high.
    void setHauteurDuContenu(double hauteur);
    // A point of the viewport in content coordinates.
    [[nodiscard]] QPointF depuisLaVue(const QPointF& point) const;

    // DefilementDeLaGrille
    [[nodiscard]] std::optional<QRectF> zoneVisible() const override;
    double placerLeHaut(double haut) override;
    [[nodiscard]] const QWidget* fenetre() const override;
    [[nodiscard]] QPointF versLeContenu(const QPointF& pointDeLaFenetre) const override;
    [[nodiscard]] QPointF versLaFenetre(const QPointF& pointDuContenu) const override;
    [[nodiscard]] QPointF souris() const override;

protected:
    bool viewportEvent(QEvent* evenement) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    PhotoGridView& vue;
    double hauteurDuContenu = 0;
};
