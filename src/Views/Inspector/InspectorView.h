// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Inspector/EnvironnementDeLInspecteur.h"
#include "platform/Threads/Horloge.h"

#include <QList>
#include <QStackedWidget>

#include <functional>
#include <memory>

class EtatVideDeLInspecteur;
class Photo;
class SinglePhotoInspector;

// The right-hand column of the main window: the empty state without a selection, the inspector
// of one photo for one, the inspector of a batch for two or more, on the panel background. The
// page changes only when the list of photo objects changes (the same objects in the same order
// change nothing). One photo after another keeps the same single-photo inspector, which shows
// the new photo in place. Going to several sets it aside, hidden and out of the pages, its edits
// ended as it hides, no longer following its photo (SinglePhotoInspector::mettreDeCote); the next
// photo alone takes it back, shown as a new inspector would show it
// (see SinglePhotoInspector::reprendre), without building one; a large batch shown with none at
// hand makes one for its first photo, set aside after a pause of the loop, so that the click that
// ends the batch does not build it in its turn. Going to none discards it. The batch
// page giving way to a photo is hidden at once and deleted on a later turn. Each new
// selection of several builds a fresh batch page; for more than constructionImmediateAuPlus()
// photos, on later turns of the event loop, each after a pause of a millisecond (the page built
// hidden, then shown in place of the page shown), so that the turn of the new selection paints
// the grid without waiting for the page: meanwhile the page shown stays (an edit in progress in
// the previous photo's inspector goes to that photo as the page replaces it), and a newer
// selection overtakes the page to come. The column first shown empty makes a single-photo page
// after a pause (preparationAuDemarrage(), on the column's clock), for a photo of the library, and
// sets it aside, so that the first click on a photo takes it back instead of building it in its turn.
class InspectorView final : public QStackedWidget {
    Q_OBJECT
public:
    // Builds the page of two or more photos.
    using FabriqueDuLot
        = std::function<QWidget*(const QList<std::shared_ptr<Photo>>& photos, const ActionDeRelier& onLocate)>;

    explicit InspectorView(EnvironnementDeLInspecteur environnement, QWidget* parent = nullptr);
    ~InspectorView() override;

    void setPhotos(QList<std::shared_ptr<Photo>> photos, ActionDeRelier onLocate);
    [[nodiscard]] const QList<std::shared_ptr<Photo>>& photos() const { return photos_; }

    // The batch page (the multi-photo inspector, built by nouveauLot with the column's
    // environment); tests may give their own.
    void setFabriqueDuLot(FabriqueDuLot fabrique);
    [[nodiscard]] QWidget* nouveauLot(
        const QList<std::shared_ptr<Photo>>& photos, const ActionDeRelier& onLocate) const;
    static constexpr qsizetype constructionImmediateParDefaut = 2'000;
    [[nodiscard]] qsizetype constructionImmediateAuPlus() const { return constructionImmediateAuPlus_; }
    void setConstructionImmediateAuPlus(qsizetype photos) { constructionImmediateAuPlus_ = photos; }
    // Whether a batch page waits to be built or shown for the photos set.
    [[nodiscard]] bool lotEnAttente() const { return constructionDuLot.estArmee(); }
    // The pause after the column is first shown, empty, before it makes a single-photo page ahead.
    static constexpr Horloge::Duree preparationAuDemarrageParDefaut{1'000};
    [[nodiscard]] Horloge::Duree preparationAuDemarrage() const { return preparationAuDemarrage_; }
    void setPreparationAuDemarrage(Horloge::Duree pause) { preparationAuDemarrage_ = pause; }

    // While suspended, the controls that rename a file or erase its metadata are disabled (the
    // tutorial's demo photos are shown), on the pages shown and on those built later.
    void setEcrituresSuspendues(bool suspendues);
    [[nodiscard]] bool ecrituresSuspendues() const { return ecrituresSuspendues_; }

    [[nodiscard]] EtatVideDeLInspecteur* etatVide() const { return etatVide_; }
    [[nodiscard]] SinglePhotoInspector* inspecteurDUnePhoto() const { return unePhoto; }
    // The single-photo inspector set aside while several photos are shown, if any.
    [[nodiscard]] SinglePhotoInspector* inspecteurMisDeCote() const { return unePhotoDeCote; }
    [[nodiscard]] QWidget* lot() const { return lot_; }
    // Pages built so far (empty state excluded): what a selection of the same objects must not add to.
    [[nodiscard]] int constructions() const { return constructions_; }

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;

private:
    void oublier();
    // Deletes the pages that gave way and wait for a later turn to go.
    void jeterLesPagesQuittees();
    // Hides the batch page shown and lets it go on a later turn.
    void quitterLeLot();
    void appliquerLaSuspension();
    // Gives the new selection to the batch page shown, when it is the multi-photo inspector.
    bool reprendreLeLot();
    // Builds the batch page of the photos set, hidden (lotAVenir).
    void construireLeLot();
    // Shows the page built in place of the page shown, which goes.
    void montrerLeLot();
    void abandonnerLeLotAVenir();
    // A new single-photo page for `photo`, counted among the constructions.
    [[nodiscard]] SinglePhotoInspector* nouvelleUnePhoto(const std::shared_ptr<Photo>& photo);
    // Makes the single-photo page set aside while a large batch is shown, when there is none.
    void preparerUnePhoto();
    // Makes the single-photo page set aside while the column shows its empty state, for the first
    // photo of the library, when there is none.
    void preparerUnePhotoDeLaBibliotheque();

    EnvironnementDeLInspecteur env;
    FabriqueDuLot fabriqueDuLot;
    QList<std::shared_ptr<Photo>> photos_;
    ActionDeRelier onLocate;
    EtatVideDeLInspecteur* etatVide_;
    SinglePhotoInspector* unePhoto = nullptr;
    SinglePhotoInspector* unePhotoDeCote = nullptr;
    QWidget* lot_ = nullptr;
    QWidget* lotAVenir = nullptr;
    int constructions_ = 0;
    bool ecrituresSuspendues_ = false;
    qsizetype constructionImmediateAuPlus_ = constructionImmediateParDefaut;
    Horloge::Duree preparationAuDemarrage_ = preparationAuDemarrageParDefaut;
    bool dejaMontree = false;
    Alarme constructionDuLot;
    Alarme preparationDUnePhoto;
    QList<QWidget*> aJeter;
    Alarme jeter;
};
