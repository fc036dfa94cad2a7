// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/InspectorView.h"

#include "Models/Records/Photo.h"
#include "Views/Inspector/AvisFichierIntrouvable.h"
#include "Views/Inspector/BoutonEffacerMetadonnees.h"
#include "Views/Inspector/EnteteDeLaPhoto.h"
#include "Views/Inspector/EtatVideDeLInspecteur.h"
#include "Views/Inspector/MultiPhotoInspector.h"
#include "Views/Inspector/SinglePhotoInspector.h"
#include "Views/Kit/Base/Palette.h"
#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/ModelContext.h"

#include <QPainter>
#include <QShowEvent>

#include <utility>

QWidget* InspectorView::nouveauLot(const QList<std::shared_ptr<Photo>>& photos, const ActionDeRelier& relier) const
{
    auto* lot = new MultiPhotoInspector(env.contexte, env.annulation, env.settings, nullptr);
    auto* avis = new AvisFichierIntrouvable({}, relier);
    avis->hide();
    lot->setAvisFichierIntrouvable(avis);
    lot->setBoutonEffacer(new BoutonEffacerMetadonnees(photos));
    // The notice follows each new reading of the summary, and shows only while some of the
    // selected photos have lost their file.
    QObject::connect(lot, &MultiPhotoInspector::resumeRelu, avis, [lot, avis] {
        auto introuvables = lot->introuvables();
        avis->setVisible(!introuvables.isEmpty());
        avis->setPhotos(std::move(introuvables));
    });
    lot->setPhotos(photos);
    return lot;
}

bool InspectorView::reprendreLeLot()
{
    // Another selection of several photos goes to the batch page already shown: its memo folds in
    // a photo added to the selection instead of reading all of them again.
    auto* lot = qobject_cast<MultiPhotoInspector*>(lot_);
    if (lot == nullptr)
        return false;
    if (auto* bouton = lot->findChild<BoutonEffacerMetadonnees*>())
        bouton->setPhotos(photos_);
    lot->setPhotos(photos_);
    return true;
}

InspectorView::InspectorView(EnvironnementDeLInspecteur environnement, QWidget* parent)
    : QStackedWidget(parent), env(avecLesDefauts(std::move(environnement))),
      fabriqueDuLot([this](const QList<std::shared_ptr<Photo>>& photos, const ActionDeRelier& relier) {
          return nouveauLot(photos, relier);
      }),
      etatVide_(new EtatVideDeLInspecteur(env.settings))
{
    setFrameShape(QFrame::NoFrame);
    // paintEvent covers the whole column with an opaque colour: the window's side under it is not
    // painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    addWidget(etatVide_);
    setCurrentWidget(etatVide_);
}

InspectorView::~InspectorView()
{
    jeterLesPagesQuittees();
}

void InspectorView::setFabriqueDuLot(FabriqueDuLot fabrique)
{
    fabriqueDuLot = std::move(fabrique);
}

void InspectorView::oublier()
{
    abandonnerLeLotAVenir();
    preparationDUnePhoto.desarmer();
    if (unePhoto != nullptr) {
        removeWidget(unePhoto);
        delete unePhoto;
        unePhoto = nullptr;
    }
    delete std::exchange(unePhotoDeCote, nullptr);
    if (lot_ != nullptr) {
        removeWidget(lot_);
        delete lot_;
        lot_ = nullptr;
    }
}

void InspectorView::jeterLesPagesQuittees()
{
    jeter.desarmer();
    qDeleteAll(std::exchange(aJeter, {}));
}

void InspectorView::setPhotos(QList<std::shared_ptr<Photo>> photos, ActionDeRelier relier)
{
    onLocate = std::move(relier);
    // The same objects in the same order: nothing to do (the action takes no part).
    if (photos == photos_)
        return;
    photos_ = std::move(photos);
    abandonnerLeLotAVenir();
    if (photos_.isEmpty()) {
        setCurrentWidget(etatVide_);
        quitterLeLot();
        oublier();
    } else if (photos_.size() == 1) {
        if (unePhoto != nullptr) {
            unePhoto->montrer(photos_.front());
        } else {
            quitterLeLot();
            SinglePhotoInspector* deCote = std::exchange(unePhotoDeCote, nullptr);
            oublier();
            if (deCote != nullptr) {
                unePhoto = deCote;
                addWidget(unePhoto);
                unePhoto->reprendre(photos_.front());
            } else {
                unePhoto = nouvelleUnePhoto(photos_.front());
                addWidget(unePhoto);
            }
        }
        setCurrentWidget(unePhoto);
    } else if (reprendreLeLot()) {
        setCurrentWidget(lot_);
    } else if (photos_.size() > constructionImmediateAuPlus_) {
        // The system's clock, not the column's: pauses for the loop to go idle, not delays.
        constructionDuLot = Horloge::systeme().programmer(Horloge::Duree(1), [this] {
            construireLeLot();
            constructionDuLot = Horloge::systeme().programmer(Horloge::Duree(1), [this] { montrerLeLot(); });
        });
    } else {
        construireLeLot();
        montrerLeLot();
    }
    appliquerLaSuspension();
}

void InspectorView::quitterLeLot()
{
    // The batch page gives way at once (hidden, its entry applied) but goes on a later turn: the
    // turn that leaves it (a new page, or a selection emptied by a removal) does not pay for the
    // teardown of its thousands of widgets.
    if (lot_ == nullptr)
        return;
    removeWidget(lot_);
    lot_->hide();
    aJeter.append(std::exchange(lot_, nullptr));
    jeter = Horloge::systeme().programmer(Horloge::Duree(1), [this] { jeterLesPagesQuittees(); });
}

void InspectorView::abandonnerLeLotAVenir()
{
    constructionDuLot.desarmer();
    if (lotAVenir != nullptr) {
        removeWidget(lotAVenir);
        delete std::exchange(lotAVenir, nullptr);
    }
}

void InspectorView::construireLeLot()
{
    lotAVenir = fabriqueDuLot(photos_, onLocate);
    ++constructions_;
    addWidget(lotAVenir);
}

void InspectorView::montrerLeLot()
{
    QWidget* ancien = lot_;
    const bool avaitUnePhoto = unePhoto != nullptr;
    lot_ = std::exchange(lotAVenir, nullptr);
    setCurrentWidget(lot_);
    appliquerLaSuspension();
    if (ancien != nullptr) {
        removeWidget(ancien);
        delete ancien;
    }
    if (avaitUnePhoto) {
        // Hidden as it leaves the pages (an edit under way ends for its photo), kept for the next photo alone.
        removeWidget(unePhoto);
        unePhoto->mettreDeCote();
        delete unePhotoDeCote;
        unePhotoDeCote = std::exchange(unePhoto, nullptr);
    } else if (unePhotoDeCote == nullptr && photos_.size() > constructionImmediateAuPlus_) {
        // A large batch shown without a single-photo page at hand (the first selection of the
        // window): one is made after a pause of the loop, hidden, so that the click on one photo
        // that ends the batch takes it back instead of building it in that click's turn.
        preparationDUnePhoto = Horloge::systeme().programmer(Horloge::Duree(1), [this] { preparerUnePhoto(); });
    }
}

SinglePhotoInspector* InspectorView::nouvelleUnePhoto(const std::shared_ptr<Photo>& photo)
{
    ++constructions_;
    return new SinglePhotoInspector(env, photo, [this](const QList<std::shared_ptr<Photo>>& p) {
        if (onLocate)
            onLocate(p);
    });
}

void InspectorView::preparerUnePhoto()
{
    if (unePhoto != nullptr || unePhotoDeCote != nullptr || lot_ == nullptr || currentWidget() != lot_
        || photos_.isEmpty())
        return;
    unePhotoDeCote = nouvelleUnePhoto(photos_.front());
    unePhotoDeCote->mettreDeCote();
    unePhotoDeCote->setParent(this);
}

void InspectorView::showEvent(QShowEvent* evenement)
{
    QStackedWidget::showEvent(evenement);
    if (dejaMontree || evenement->spontaneous())
        return;
    dejaMontree = true;
    // The window's first photos are shown meanwhile; the page is made on a turn of its own.
    if (currentWidget() == etatVide_ && unePhoto == nullptr && unePhotoDeCote == nullptr)
        preparationDUnePhoto
            = env.horloge.programmer(preparationAuDemarrage_, [this] { preparerUnePhotoDeLaBibliotheque(); });
}

void InspectorView::preparerUnePhotoDeLaBibliotheque()
{
    if (unePhoto != nullptr || unePhotoDeCote != nullptr || lot_ != nullptr || lotAVenir != nullptr
        || !photos_.isEmpty() || currentWidget() != etatVide_)
        return;
    std::shared_ptr<Photo> premiere;
    try {
        const auto photos = env.contexte.fetch<Photo>(DescripteurDeRecherche{{}, {}, 1});
        if (photos.isEmpty())
            return;
        premiere = photos.front();
    } catch (const ErreurDeStockage& erreur) {
        // The first click makes the page then.
        qWarning("Pictavo — page d'une photo non préparée : %s", qPrintable(erreur.message));
        return;
    }
    unePhotoDeCote = nouvelleUnePhoto(premiere);
    unePhotoDeCote->mettreDeCote();
    unePhotoDeCote->setParent(this);
}

void InspectorView::setEcrituresSuspendues(bool suspendues)
{
    if (ecrituresSuspendues_ == suspendues)
        return;
    ecrituresSuspendues_ = suspendues;
    appliquerLaSuspension();
}

void InspectorView::appliquerLaSuspension()
{
    if (unePhoto != nullptr) {
        unePhoto->entete()->setRenommageSuspendu(ecrituresSuspendues_);
        unePhoto->boutonEffacer()->setEnabled(!ecrituresSuspendues_);
    }
    if (lot_ != nullptr) {
        for (auto* bouton : lot_->findChildren<BoutonEffacerMetadonnees*>())
            bouton->setEnabled(!ecrituresSuspendues_);
    }
}

void InspectorView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Palette::couleur(CouleurDePalette::fond, this));
}
