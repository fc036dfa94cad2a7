// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/GrilleDesPhotos.h"

#include "Views/Browsing/PhotoGridView.h"

#include <QCursor>
#include <QScrollBar>

#include <cmath>

// Converts between viewport, content and window coordinates, with the vertical scroll bar's value
// as the one record of where the content stands. Content y is viewport y plus that value: scrolled
// to 300, viewport point (10, 20) is content point (10, 320). Viewport events go to the grid view
// first, and it is told of scroll steps. The content height must be set before a scroll position
// is asked for, since it sets the bar's range.
GrilleDesPhotos::GrilleDesPhotos(PhotoGridView& vue) : QAbstractScrollArea(&vue), vue(vue)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The cells' widget takes the keyboard focus itself: the scroll area makes itself the focus
    // proxy of its viewport, which would send the keys to the scroll area, past the grid's keys.
    viewport()->setFocusProxy(nullptr);
    viewport()->setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(false);
    // Qt does not clear the background before painting, so the painting must cover the whole
    // exposed area.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    verticalScrollBar()->setSingleStep(30);
}

double GrilleDesPhotos::haut() const
{
    return verticalScrollBar()->value();
}

void GrilleDesPhotos::setHauteurDuContenu(double hauteur)
{
    hauteurDuContenu = hauteur;
    const int visible = viewport()->height();
    verticalScrollBar()->setPageStep(std::max(visible, 1));
    // The height is rounded up so the last fraction of a pixel can be reached: a content of 1000.4
    // in a viewport of 600 gives a maximum of 401. A content shorter than the viewport gives 0.
    verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(std::ceil(hauteur)) - visible));
}

QPointF GrilleDesPhotos::depuisLaVue(const QPointF& point) const
{
    return point + QPointF(0, haut());
}

std::optional<QRectF> GrilleDesPhotos::zoneVisible() const
{
    if (viewport()->width() <= 0 || viewport()->height() <= 0)
        return std::nullopt;
    return QRectF(0, haut(), viewport()->width(), viewport()->height());
}

double GrilleDesPhotos::placerLeHaut(double haut)
{
    auto* barre = verticalScrollBar();
    // The request is clamped to the current range, then rounded, and the position reached is
    // returned: with a maximum of 401, asking for 512.3 gives 401.
    barre->setValue(static_cast<int>(std::lround(std::clamp(haut, 0.0, static_cast<double>(barre->maximum())))));
    return barre->value();
}

const QWidget* GrilleDesPhotos::fenetre() const
{
    return window();
}

QPointF GrilleDesPhotos::versLeContenu(const QPointF& pointDeLaFenetre) const
{
    return depuisLaVue(viewport()->mapFrom(window(), pointDeLaFenetre));
}

QPointF GrilleDesPhotos::versLaFenetre(const QPointF& pointDuContenu) const
{
    // The inverse of versLeContenu: the scroll is taken off before mapping, because mapTo expects
    // viewport coordinates.
    return viewport()->mapTo(window(), pointDuContenu - QPointF(0, haut()));
}

QPointF GrilleDesPhotos::souris() const
{
    return window()->mapFromGlobal(QCursor::pos());
}

bool GrilleDesPhotos::viewportEvent(QEvent* evenement)
{
    if (vue.evenementDeLaVue(evenement))
        return true;
    return QAbstractScrollArea::viewportEvent(evenement);
}

void GrilleDesPhotos::scrollContentsBy(int, int dy)
{
    // The base implementation, which updates the whole viewport, is not called, so the grid view
    // has to bring the picture up to date.
    vue.apresDefilement(dy);
}
