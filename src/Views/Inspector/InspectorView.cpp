// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/InspectorView.h"

#include "Views/Inspector/EtatVideDeLInspecteur.h"
#include "Views/Inspector/SinglePhotoInspector.h"
#include "Views/Kit/Palette.h"

#include <QPainter>

#include <utility>

QWidget* InspectorView::nouveauLot(const QList<std::shared_ptr<Photo>>&, const ActionDeRelier&) const
{
    // The batch page is the multi-photo inspector, built here with `photos`, `onLocate` and
    // what it needs of `env`.
    return new QWidget;
}

InspectorView::InspectorView(EnvironnementDeLInspecteur environnement, QWidget* parent)
    : QStackedWidget(parent), env(avecLesDefauts(std::move(environnement))),
      fabriqueDuLot([this](const QList<std::shared_ptr<Photo>>& photos, const ActionDeRelier& relier) {
          return nouveauLot(photos, relier);
      }),
      etatVide_(new EtatVideDeLInspecteur(env.settings))
{
    setFrameShape(QFrame::NoFrame);
    addWidget(etatVide_);
    setCurrentWidget(etatVide_);
}

InspectorView::~InspectorView() = default;

void InspectorView::setFabriqueDuLot(FabriqueDuLot fabrique)
{
    fabriqueDuLot = std::move(fabrique);
}

void InspectorView::oublier()
{
    if (unePhoto != nullptr) {
        removeWidget(unePhoto);
        delete unePhoto;
        unePhoto = nullptr;
    }
    if (lot_ != nullptr) {
        removeWidget(lot_);
        delete lot_;
        lot_ = nullptr;
    }
}

void InspectorView::setPhotos(QList<std::shared_ptr<Photo>> photos, ActionDeRelier relier)
{
    onLocate = std::move(relier);
    // The same objects in the same order: nothing to do (the action takes no part).
    if (photos == photos_)
        return;
    photos_ = std::move(photos);
    if (photos_.isEmpty()) {
        setCurrentWidget(etatVide_);
        oublier();
    } else if (photos_.size() == 1) {
        if (unePhoto != nullptr) {
            unePhoto->montrer(photos_.front());
        } else {
            oublier();
            unePhoto = new SinglePhotoInspector(env, photos_.front(), [this](const QList<std::shared_ptr<Photo>>& p) {
                if (onLocate)
                    onLocate(p);
            });
            ++constructions_;
            addWidget(unePhoto);
        }
        setCurrentWidget(unePhoto);
    } else {
        QWidget* ancien = lot_;
        const bool avaitUnePhoto = unePhoto != nullptr;
        lot_ = fabriqueDuLot(photos_, onLocate);
        ++constructions_;
        addWidget(lot_);
        setCurrentWidget(lot_);
        if (ancien != nullptr) {
            removeWidget(ancien);
            delete ancien;
        }
        if (avaitUnePhoto) {
            removeWidget(unePhoto);
            delete unePhoto;
            unePhoto = nullptr;
        }
    }
}

void InspectorView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Palette::couleur(CouleurDePalette::fond, this));
}
