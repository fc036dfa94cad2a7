// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Browsing/EtatVide.h"
#include "Views/Browsing/RowLayoutCache.h"
#include "Views/Browsing/SuiviDeLaGrille.h"
#include "platform/Threads/Horloge.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class BarreDeLaGrille;
class ContoursArrondis;
class GrilleDesPhotos;
class ModeleDeLaGrille;
class Photo;
class PhotoThumbnail;
class QEvent;
class QRegion;
class QMouseEvent;
class QKeyEvent;
class QVariantAnimation;
class SelectionDeLaGrille;
class VueDeLEtatVide;

// The centre pane of the main window: the shown photos as justified rows of painted cells in a
// scrolling area (only the rows in view are painted, one thumbnail loader per visible cell), with
// the bar below. It follows its item model's row signals, keeps one scroll position per
// `rubrique`, zooms from 90 to 320 by the bar's slider and the pictavoTailleDesVignettes
// notification, and applies the selection rules of SelectionDeLaGrille by click, keys and rubber
// band. Its inputs are the model, setSelection, setRubrique and setEtatVide; its outcomes are
// signals. Main thread only.
class PhotoGridView : public QWidget {
    Q_OBJECT
public:
    // Layout constants.
    static constexpr double marge = 14;
    static constexpr double espacement = 10;
    static constexpr double cellule = 5;
    static constexpr double zoomParDefaut = 160;
    static constexpr double zoomMinimal = 90;
    static constexpr double zoomMaximal = 320;
    static constexpr double zoomDesLegendes = 115;
    static constexpr double distanceDuCadre = 3;
    // A press on a thumbnail becomes a drag beyond this movement.
    static constexpr double distanceDuGlisser = 4;
    // A list change of at least `grosEcart` rows, in a list of at least `grandeListe`, is painted on
    // a later turn than the one that takes it in.
    static constexpr qsizetype grosEcart = 256;
    static constexpr qsizetype grandeListe = 10'000;

    explicit PhotoGridView(ModeleDeLaGrille& modele, Horloge& horloge = Horloge::systeme(), QWidget* parent = nullptr);
    ~PhotoGridView() override;

    // The layout width W for a grid w wide, and the target row height T for a zoom z.
    [[nodiscard]] static double largeurDeMiseEnPage(double w);
    [[nodiscard]] static double hauteurCible(double zoom);

    // The main window's selection, taken in whole (no signal back).
    void setSelection(const QSet<QUuid>& selection);
    [[nodiscard]] const QSet<QUuid>& selection() const;
    // The text of the current left-column filter: one scroll position is kept per value.
    void setRubrique(const QString& rubrique);
    [[nodiscard]] const QString& rubrique() const { return rubrique_; }
    void setEtatVide(const std::optional<EtatVide>& etat);
    // While the library's photo list is being read, the bar says so instead of counting the
    // empty list.
    void setEnChargement(bool enChargement);
    // The user's tag names, in order (for the context menu).
    void setEtiquettes(const QStringList& etiquettes) { etiquettes_ = etiquettes; }
    [[nodiscard]] const QStringList& etiquettes() const { return etiquettes_; }

    [[nodiscard]] double thumbnailSize() const { return thumbnailSize_; }
    void setThumbnailSize(double taille);
    [[nodiscard]] bool avecLegendes() const { return thumbnailSize_ >= zoomDesLegendes; }

    [[nodiscard]] const QList<std::shared_ptr<Photo>>& photos() const { return photos_; }
    [[nodiscard]] SuiviDeLaGrille& suivi() { return suivi_; }
    [[nodiscard]] SelectionDeLaGrille& selectionDeLaGrille() { return *selection_; }
    [[nodiscard]] GrilleDesPhotos& zone() { return *zone_; }
    [[nodiscard]] BarreDeLaGrille& barre() { return *barre_; }
    [[nodiscard]] QWidget* viewport() const;
    [[nodiscard]] const QSet<QUuid>& atterries() const { return atterries_; }
    // The outline of the landed photos fades in over 0.35 s as they land, and out over 0.6 s,
    // eased out, once they are let go.
    static constexpr int dureeDeLArriveeMs = 350;
    static constexpr int dureeDuFonduMs = 600;
    [[nodiscard]] QVariantAnimation* arriveeDesAtterries() const { return arrivee_; }
    [[nodiscard]] QVariantAnimation* fonduDesAtterries() const { return fondu_; }
    // The photos whose outline is fading.
    [[nodiscard]] const QSet<QUuid>& enFondu() const { return enFondu_; }
    // Whether the row of every shown identifier is indexed (by slices, or at once by a look-up).
    [[nodiscard]] bool toutesLesLignesIndexees() const { return lignesAJour; }
    // Whether the rows are found through the positions of the shown photos in the library's list
    // (else by identifier).
    [[nodiscard]] bool lignesParPositions() const
    {
        indexerPendant(-1);
        return parPositions;
    }
    [[nodiscard]] bool etatVideAffiche() const;
    // The shown photo with this identifier; nullptr when it is not shown.
    [[nodiscard]] std::shared_ptr<Photo> photoDe(const QUuid& id) const;

    // The main window's reorder: moves the photos before (false) or after (true) the target; true
    // when they moved. Without it nothing moves.
    std::function<bool(const QList<QUuid>&, const QUuid&, bool)> onDeplacer;

    // Action points for the inline rename, the context menu and the drag out: a rename under way
    // keeps the arrows, Space and Select All for its field.
    [[nodiscard]] virtual bool renommageEnCours() const { return false; }
    // Starts the inline rename of a photo (double click in the name band, pictavoRenommerUne).
    virtual void commencerRenommage(const std::shared_ptr<Photo>& photo);
    // Commits a rename under way (before any selection change).
    virtual void validerRenommage() {}
    // The reorder the cells' drop targets call: notes the landing when `onDeplacer` moved them.
    bool deplacerPuisAtterrir(const QList<QUuid>& photos, const QUuid& cible, bool apres);

    // Entry points of the scrolling area: its viewport's events, and a scroll of the content by
    // `dy` points (downwards positive, as QAbstractScrollArea::scrollContentsBy gives it).
    bool evenementDeLaVue(QEvent* evenement);
    void apresDefilement(int dy);

Q_SIGNALS:
    // The selection the grid made, whole.
    void selectionChangee(const QSet<QUuid>& selection);
    void onDoubleClick(const std::shared_ptr<Photo>& photo);
    void onApercuMultiple(const QList<std::shared_ptr<Photo>>& photos);
    // Hooks for the rename, the context menu and the drag out.
    void renommageDemande(const std::shared_ptr<Photo>& photo);
    void menuDemande(const QUuid& photo, const QPoint& global);
    void glisserDemande(const QList<std::shared_ptr<Photo>>& photos);
    void thumbnailSizeChanged(double taille);

protected:
    void resizeEvent(QResizeEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;

private:
    // Lets go of the shown list until listeChangee() takes it again.
    void lacherLaListe();
    void listeChangee();
    void lignesDeplacees(int premiere, int derniere);
    // What follows a new list: the selection's photos, the layout, the bar; with other identifiers,
    // the landing of a reorder and the bounds of the scrolling.
    void apresChangement(bool autresIds);
    void indexer();
    void cellulesChangees(int premiere, int derniere);
    void disposer();
    void majBarre();
    void repeindre(const QSet<QUuid>& photos);
    // The cells in `zone`, kept until the layout or the zone changes.
    const QList<SuiviDeLaGrille::Cadre>& cadresEnVue(const QRectF& zone);
    // Repaints the visible cells whose drawn selected state changed.
    void repeindreLesChangees();
    void peindre(const QRegion& region);
    // The corner radius of the focus ring drawn around the viewport.
    static constexpr double rayonDeLAnneau = 4;
    void appuyer(QMouseEvent* evenement);
    void deplacer(QMouseEvent* evenement);
    void relacher(QMouseEvent* evenement);
    void doubleClic(QMouseEvent* evenement);
    bool touche(QKeyEvent* evenement);
    void atterrir();
    void programmerLaRestauration();
    // Scrolls to where the current `rubrique` was left, or to the top.
    void restaurerLaRubrique();
    // The top of the row of cells that holds this shown photo; none when it is not shown.
    [[nodiscard]] std::optional<double> hautDeLaRangeeDe(const QUuid& id) const;
    void placerLEtatVide();
    [[nodiscard]] std::optional<SuiviDeLaGrille::Cadre> celluleSous(const QPointF& pointDuContenu) const;

    ModeleDeLaGrille& modele;
    Horloge& horloge;
    SuiviDeLaGrille suivi_;
    RowLayoutCache layout;
    std::unique_ptr<SelectionDeLaGrille> selection_;
    GrilleDesPhotos* zone_;
    BarreDeLaGrille* barre_;
    VueDeLEtatVide* vide;
    QList<std::shared_ptr<Photo>> photos_;
    QList<QUuid> ids;
    // The lists of other identifiers taken from the model so far.
    qint64 listesPrises = 0;
    // The positions of the shown photos in the library's list `bibliotheque_`, when the list says them.
    QList<qsizetype> positions_;
    QList<std::shared_ptr<Photo>> bibliotheque_;
    // The row of each shown identifier: through its position in the library's list when the list
    // says them (the row of each position, which a move of rows rewrites for the rows it changes
    // without hashing an identifier), else by identifier. A large list has it built a slice per turn
    // of the event loop as it comes; a look-up before the end builds the rest at once.
    mutable QHash<QUuid, int> lignes;
    mutable QList<int> lignesDesPositions;
    // The position of each identifier met in `bibliotheque_`, and the identifier met at each position
    // (null where none yet): they belong to that list, not to the shown one, and stay while the
    // library's list stays the same list, so that another filter over it hashes only the photos no
    // list showed before. A list that is not the same one starts them again.
    mutable QHash<QUuid, qsizetype> positionsDesIds;
    mutable QList<QUuid> idsDesPositions;
    // An identifier met at two positions of the library's list: rows are then found by identifier
    // until that list changes.
    mutable bool positionsAmbigues = false;
    void prendreLaBibliotheque(const QList<std::shared_ptr<Photo>>& bibliotheque);
    // Notes row `ligne` at `position` of the library's list: false when that position does not hold
    // its photo or its identifier (the row is then found by identifier).
    bool noterLaPosition(int ligne, qsizetype position) const;
    mutable bool lignesAJour = false;
    mutable bool parPositions = false;
    // The rows indexed so far; -1 before the index is begun.
    mutable int indexees = -1;
    static constexpr qsizetype indexationEnTranchesDes = 2'000;
    // The bar looks for the rows of up to this many selected photos along the list while the index
    // is not complete.
    static constexpr qsizetype rechercheSansIndexAuPlus = 8;
    // A slice falls in the same turn as whatever the loop delivers next (a save, its paint): kept
    // short, it adds little to it.
    static constexpr qint64 trancheDIndexation = 1'000'000;
    // Indexes the rows not indexed yet, for `tranche` nanoseconds at most (to the end when below 0):
    // true once every row is.
    bool indexerPendant(qint64 tranche) const;
    void indexerUneTranche();
    [[nodiscard]] bool listeAvecPositions() const;
    // Whether `position` in the library's list holds the photo of row `ligne`.
    [[nodiscard]] bool positionDe(qsizetype ligne, qsizetype position) const;
    [[nodiscard]] int ligneDe(const QUuid& id) const;
    QString rubrique_;
    QStringList etiquettes_;
    std::optional<EtatVide> etatVide_;
    bool enChargement_ = false;
    double thumbnailSize_ = zoomParDefaut;
    // The dimensionsGeneration of the last layout.
    int generationDisposee = -1;
    QSet<QUuid> atterries_;
    QSet<QUuid> enFondu_;
    double opaciteDuFondu = 0;
    QVariantAnimation* fondu_;
    double opaciteDArrivee = 1;
    QVariantAnimation* arrivee_;
    // The rings of the photos landed or fading, one image per shape over the frames of the fade.
    std::unique_ptr<ContoursArrondis> contours;
    QHash<QString, SuiviDeLaGrille::Ancre> ancres;
    QHash<QUuid, std::shared_ptr<PhotoThumbnail>> vignettes;
    std::optional<QRectF> zoneDesCadres;
    QList<SuiviDeLaGrille::Cadre> cadresVisibles;
    // The selected state each visible cell was last painted with.
    QHash<QUuid, bool> dessinees;
    // A press on the viewport: where (content), on which cell, with which modifiers.
    struct Appui {
        QPointF point;
        std::optional<QUuid> cellule;
        bool glisse = false;
        // A plain press on a selected photo: its click waits for the release.
        bool clicDiffere = false;
    };
    std::optional<Appui> appui;
    // The rubrique changed and no other list came since: the next one is scrolled where that
    // rubrique was left as it comes.
    bool restaurationAuxLignes = false;
    Alarme restaurer1, restaurer2, borner, atterrissage, finDAtterrissage, indexation, peinture;
};
