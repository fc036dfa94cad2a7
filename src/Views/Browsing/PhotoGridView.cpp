// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/PhotoGridView.h"

#include "Models/Records/Photo.h"
#include "Views/Browsing/AccessibiliteDeLaGrille.h"
#include "Views/Browsing/BarreDeLaGrille.h"
#include "Views/Browsing/ContoursArrondis.h"
#include "Views/Browsing/GrilleDesPhotos.h"
#include "Views/Browsing/ModeleDeLaGrille.h"
#include "Views/Browsing/PhotoCell.h"
#include "Views/Browsing/PhotoThumbnail.h"
#include "Views/Browsing/SelectionDeLaGrille.h"
#include "Views/Browsing/VueDeLEtatVide.h"
#include "Views/Kit/Base/Dessin.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Champs/ChampDeSaisie.h"
#include "Views/Kit/Fenetres/FinDuGlisser.h"
#include "Views/Kit/Fenetres/NotificationsPictavo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace std::chrono_literals;

namespace {

SelectionDeLaGrille::Modificateurs modificateursDe(Qt::KeyboardModifiers m)
{
    if (m & Qt::ControlModifier)
        return SelectionDeLaGrille::Modificateurs::ctrl;
    if (m & Qt::ShiftModifier)
        return SelectionDeLaGrille::Modificateurs::maj;
    return SelectionDeLaGrille::Modificateurs::aucun;
}

} // namespace

PhotoGridView::PhotoGridView(ModeleDeLaGrille& modele, Horloge& horloge, QWidget* parent)
    : QWidget(parent), modele(modele), horloge(horloge),
      selection_(std::make_unique<SelectionDeLaGrille>(suivi_, horloge)), zone_(new GrilleDesPhotos(*this)),
      barre_(new BarreDeLaGrille(this)), vide(new VueDeLEtatVide(zone_->viewport())),
      fondu_(new QVariantAnimation(this)), arrivee_(new QVariantAnimation(this)),
      contours(std::make_unique<ContoursArrondis>())
{
    // An opacity that runs from `de` to `a`, the grid repainted at each step.
    const auto animer = [this](QVariantAnimation* animation, int dureeMs, QEasingCurve::Type courbe, double de,
                            double a, double& opacite) {
        animation->setDuration(dureeMs);
        animation->setEasingCurve(courbe);
        animation->setStartValue(de);
        animation->setEndValue(a);
        connect(animation, &QVariantAnimation::valueChanged, this, [this, &opacite](const QVariant& valeur) {
            opacite = valeur.toDouble();
            viewport()->update();
        });
    };
    animer(arrivee_, dureeDeLArriveeMs, QEasingCurve::InOutQuad, 0.0, 1.0, opaciteDArrivee);
    animer(fondu_, dureeDuFonduMs, QEasingCurve::OutQuad, 1.0, 0.0, opaciteDuFondu);
    connect(fondu_, &QVariantAnimation::finished, this, [this] {
        enFondu_.clear();
        viewport()->update();
    });
    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(0);
    pile->addWidget(zone_, 1);
    pile->addWidget(barre_);
    vide->hide();
    suivi_.accrocher(zone_);
    setFocusProxy(zone_->viewport());

    selection_->avantDeChanger = [this] {
        terminerLaSaisie();
        validerRenommage();
    };
    connect(selection_.get(), &SelectionDeLaGrille::selectionChangee, this,
        [this](const QSet<QUuid>& s) { Q_EMIT selectionChangee(s); });
    connect(selection_.get(), &SelectionDeLaGrille::cellulesAChanger, this, &PhotoGridView::repeindreLesChangees);
    connect(selection_.get(), &SelectionDeLaGrille::ancreChangee, this, &PhotoGridView::majBarre);
    connect(selection_.get(), &SelectionDeLaGrille::rectangleModifie, zone_->viewport(), qOverload<>(&QWidget::update));

    connect(barre_, &BarreDeLaGrille::toutSelectionner, selection_.get(), &SelectionDeLaGrille::toutSelectionner);
    connect(barre_, &BarreDeLaGrille::toutDeselectionner, selection_.get(), &SelectionDeLaGrille::toutDeselectionner);
    connect(barre_, &BarreDeLaGrille::tailleChoisie, this, &PhotoGridView::setThumbnailSize);

    auto& centre = NotificationsPictavo::centre();
    connect(&centre, &NotificationsPictavo::pictavoAvantChangementDeRubrique, this, [this] {
        if (const auto ancre = suivi_.ancreCourante())
            ancres.insert(rubrique_, *ancre);
    });
    connect(&centre, &NotificationsPictavo::pictavoTailleDesVignettes, this,
        [this](double changement) { setThumbnailSize(thumbnailSize_ + (std::isfinite(changement) ? changement : 0)); });
    connect(&centre, &NotificationsPictavo::pictavoRenommerUne, this, [this](const QUuid& id) {
        if (auto p = photoDe(id))
            commencerRenommage(p);
    });

    // Rows about to go in or out: the list shown may be edited in place, which a copy held here
    // would make copy whole; it is taken again once the rows are in or out.
    connect(&modele, &QAbstractItemModel::rowsAboutToBeInserted, this, &PhotoGridView::lacherLaListe);
    connect(&modele, &QAbstractItemModel::rowsAboutToBeRemoved, this, &PhotoGridView::lacherLaListe);
    // A move of the rows moves the photos' positions in place too.
    connect(&modele, &ModeleDeLaGrille::lignesALacher, this, [this] {
        lacherLaListe();
        layout.lacherLesPositions();
    });
    connect(&modele, &QAbstractItemModel::modelReset, this, &PhotoGridView::listeChangee);
    connect(&modele, &QAbstractItemModel::rowsInserted, this, &PhotoGridView::listeChangee);
    connect(&modele, &QAbstractItemModel::rowsRemoved, this, &PhotoGridView::listeChangee);
    // Moves come in groups, taken in once at the end of each.
    connect(&modele, &ModeleDeLaGrille::lignesDeplacees, this, &PhotoGridView::lignesDeplacees);
    connect(&modele, &QAbstractItemModel::layoutChanged, this, &PhotoGridView::listeChangee);
    connect(&modele, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex& debut, const QModelIndex& fin) { cellulesChangees(debut.row(), fin.row()); });

    photos_ = modele.liste().photos;
    ids = modele.liste().ids;
    positions_ = modele.liste().positions;
    prendreLaBibliotheque(modele.liste().bibliotheque);
    indexer();
    selection_->setPhotos(photos_, ids);
    disposer();
    majBarre();
    rendreLaGrilleAccessible(*this);
}

PhotoGridView::~PhotoGridView()
{
    suivi_.arreterDefilementAuto();
    suivi_.accrocher(nullptr);
    // The scrolling area calls back into this view on its events: it goes while this view is still
    // whole, not among the children QWidget's destructor deletes (a closing window sends them events).
    delete std::exchange(zone_, nullptr);
}

double PhotoGridView::largeurDeMiseEnPage(double w)
{
    return std::max(std::floor(w / 4) * 4 - 2 * marge, 140.0);
}

double PhotoGridView::hauteurCible(double zoom)
{
    return 8 * std::round(zoom / 8);
}

QWidget* PhotoGridView::viewport() const
{
    return zone_->viewport();
}

const QSet<QUuid>& PhotoGridView::selection() const
{
    return selection_->selection();
}

void PhotoGridView::setSelection(const QSet<QUuid>& selection)
{
    selection_->setSelection(selection);
}

void PhotoGridView::setRubrique(const QString& rubrique)
{
    if (rubrique == rubrique_)
        return;
    rubrique_ = rubrique;
    // A filter opens where it was left (at the top the first time): at once, again as its rows come
    // in, before they are painted (not painted at the top first, then again there), and while they
    // settle.
    restaurerLaRubrique();
    restaurationAuxLignes = true;
    programmerLaRestauration();
}

void PhotoGridView::restaurerLaRubrique()
{
    const auto trouvee = ancres.constFind(rubrique_);
    if (trouvee == ancres.cend())
        return suivi_.restaurer(std::nullopt);
    // The anchor's photo is found by its row in the index, not by reading the photos of the rows
    // above it (all of them when it is not shown): an anchor without a photo goes by its height.
    SuiviDeLaGrille::Ancre ancre = *trouvee;
    if (ancre.photo) {
        if (const auto haut = hautDeLaRangeeDe(*ancre.photo))
            ancre.hauteur = *haut - ancre.decalage;
        ancre.photo.reset();
    }
    suivi_.restaurer(ancre);
}

std::optional<double> PhotoGridView::hautDeLaRangeeDe(const QUuid& id) const
{
    // A list just taken is looked along rather than have the rest of its index built at once.
    const qsizetype ligne = lignesAJour ? ligneDe(id) : ids.indexOf(id);
    if (ligne < 0)
        return std::nullopt;
    // The rows of cells hold the shown photos in their order: the one that holds `ligne` is found
    // by their counts, its top as SuiviDeLaGrille::hautDeLigne adds it up.
    const auto& m = suivi_.marges;
    const double legende = suivi_.avecLegendes ? suivi_.legendeMesuree : 0;
    double y = m.marge;
    qsizetype avant = 0;
    for (const auto& rangee : suivi_.lignes) {
        avant += rangee.photos.size();
        if (ligne < avant)
            return y;
        y += rangee.height + 2 * m.cellule + legende + m.espacement;
    }
    return std::nullopt;
}

void PhotoGridView::programmerLaRestauration()
{
    restaurer1 = horloge.programmer(50ms, [this] { restaurerLaRubrique(); });
    // The rows have settled by then: a later list (a save's) leaves the scroll where the user put it.
    restaurer2 = horloge.programmer(250ms, [this] {
        restaurationAuxLignes = false;
        restaurerLaRubrique();
    });
}

void PhotoGridView::setEtatVide(const std::optional<EtatVide>& etat)
{
    etatVide_ = etat;
    if (etat)
        vide->afficher(*etat);
    placerLEtatVide();
}

void PhotoGridView::setEnChargement(bool enChargement)
{
    if (enChargement == enChargement_)
        return;
    enChargement_ = enChargement;
    majBarre();
}

bool PhotoGridView::etatVideAffiche() const
{
    return !vide->isHidden();
}

void PhotoGridView::placerLEtatVide()
{
    const bool montrer = photos_.isEmpty() && etatVide_.has_value();
    vide->setVisible(montrer);
    if (montrer) {
        const QSize taille = vide->sizeHint().boundedTo(viewport()->size());
        vide->setGeometry(QRect(
            QPoint((viewport()->width() - taille.width()) / 2, (viewport()->height() - taille.height()) / 2), taille));
    }
}

void PhotoGridView::setThumbnailSize(double taille)
{
    taille = std::clamp(taille, zoomMinimal, zoomMaximal);
    if (taille == thumbnailSize_)
        return;
    thumbnailSize_ = taille;
    disposer();
    majBarre();
    Q_EMIT thumbnailSizeChanged(taille);
}

std::shared_ptr<Photo> PhotoGridView::photoDe(const QUuid& id) const
{
    const int ligne = ligneDe(id);
    return ligne < 0 ? nullptr : photos_.value(ligne);
}

void PhotoGridView::prendreLaBibliotheque(const QList<std::shared_ptr<Photo>>& bibliotheque)
{
    if (!bibliotheque_.isSharedWith(bibliotheque)) {
        positionsDesIds.clear();
        idsDesPositions.clear();
        positionsAmbigues = false;
    }
    bibliotheque_ = bibliotheque;
}

void PhotoGridView::indexer()
{
    lignes.clear();
    lignesAJour = false;
    indexees = -1;
    indexation.desarmer();
    if (ids.size() >= indexationEnTranchesDes)
        indexerUneTranche();
}

void PhotoGridView::indexerUneTranche()
{
    indexation = horloge.programmer(0ms, [this] {
        if (!ids.isEmpty() && !indexerPendant(trancheDIndexation))
            indexerUneTranche();
    });
}

bool PhotoGridView::listeAvecPositions() const
{
    return positions_.size() == ids.size() && !bibliotheque_.isEmpty();
}

bool PhotoGridView::positionDe(qsizetype ligne, qsizetype position) const
{
    // The positions of a list that the model edits row by row stay those of the list before until
    // the edit ends: a row whose position holds another photo says none.
    return position >= 0 && position < bibliotheque_.size() && ligne < photos_.size()
        && bibliotheque_[position].get() == photos_[ligne].get();
}

bool PhotoGridView::indexerPendant(qint64 tranche) const
{
    if (lignesAJour)
        return true;
    if (indexees < 0 || indexees > ids.size()) {
        indexees = 0;
        lignes.clear();
        parPositions = listeAvecPositions() && !positionsAmbigues;
        if (parPositions) {
            // Room only: the lists grow to the positions the slices meet, so that the first touches
            // of their memory fall in the slices rather than before the first one.
            lignesDesPositions.clear();
            lignesDesPositions.reserve(bibliotheque_.size());
            if (idsDesPositions.size() > bibliotheque_.size()) {
                positionsDesIds.clear();
                idsDesPositions.clear();
            }
            idsDesPositions.reserve(bibliotheque_.size());
            if (positionsDesIds.isEmpty())
                positionsDesIds.reserve(ids.size());
        } else {
            lignes.reserve(ids.size());
        }
    }
    QElapsedTimer chrono;
    chrono.start();
    while (indexees < ids.size()) {
        if (tranche >= 0 && chrono.nsecsElapsed() >= tranche)
            return false;
        const int fin = int(std::min<qsizetype>(indexees + 256, ids.size()));
        for (; indexees < fin; ++indexees) {
            const int i = indexees;
            if (!parPositions) {
                lignes.insert(ids[i], i);
                continue;
            }
            if (!noterLaPosition(i, positions_[i])) {
                // A row whose position does not name its photo: the index goes by identifier, from
                // the first row.
                lignesDesPositions.clear();
                parPositions = false;
                lignes.reserve(ids.size());
                indexees = 0;
                break;
            }
        }
    }
    lignesAJour = true;
    return true;
}

bool PhotoGridView::noterLaPosition(int ligne, qsizetype position) const
{
    if (!positionDe(ligne, position))
        return false;
    // The positions not met yet hold no identifier and no row.
    if (position >= idsDesPositions.size())
        idsDesPositions.resize(position + 1);
    if (position >= lignesDesPositions.size())
        lignesDesPositions.resize(position + 1, -1);
    const QUuid& id = ids[ligne];
    QUuid& connu = idsDesPositions[position];
    if (connu != id) {
        // Another identifier for the same photo is not trusted.
        if (!connu.isNull())
            return false;
        // One look-up for both the check and the insertion.
        const qsizetype connues = positionsDesIds.size();
        qsizetype& sienne = positionsDesIds[id];
        if (positionsDesIds.size() != connues)
            sienne = position;
        else if (sienne != position) {
            positionsAmbigues = true;
            return false;
        }
        connu = id;
    }
    lignesDesPositions[position] = ligne;
    return true;
}

int PhotoGridView::ligneDe(const QUuid& id) const
{
    // The rows not indexed yet by the slices are indexed now.
    indexerPendant(-1);
    if (!parPositions)
        return lignes.value(id, -1);
    const qsizetype position = positionsDesIds.value(id, -1);
    const int ligne = position < 0 || position >= lignesDesPositions.size() ? -1 : lignesDesPositions[position];
    // A row of another photo (an identifier listed twice) is not its row.
    return ligne >= 0 && ligne < ids.size() && ids[ligne] == id ? ligne : -1;
}

void PhotoGridView::commencerRenommage(const std::shared_ptr<Photo>& photo)
{
    Q_EMIT renommageDemande(photo);
}

bool PhotoGridView::deplacerPuisAtterrir(const QList<QUuid>& photos, const QUuid& cible, bool apres)
{
    const auto haut = suivi_.hautDeLigne(cible);
    // Counted rather than copied: a copy of the list would make the move copy it whole.
    const qint64 avant = listesPrises;
    const bool deplace = onDeplacer && onDeplacer(photos, cible, apres);
    if (deplace && haut) {
        suivi_.atterrissage = SuiviDeLaGrille::Atterrissage{photos, *haut};
        // A list that already changed under the call lands now; else its change will.
        if (listesPrises != avant)
            atterrir();
    }
    return deplace;
}

void PhotoGridView::lacherLaListe()
{
    // The index of rows stays: a move brings the rows it changes up to date.
    photos_ = {};
    ids = {};
    positions_ = {};
    selection_->setPhotos({}, {});
    suivi_.lignes = {};
    zoneDesCadres.reset();
    layout.lacher();
}

void PhotoGridView::listeChangee()
{
    // Many rows more or fewer in a large list (a save of new photos, an import): the change is
    // taken in now and painted on a later turn, after a pause of the loop. Each then holds the loop
    // less than a frame, where the two together may not.
    const qsizetype ecart = std::abs(modele.liste().ids.size() - ids.size());
    if (ecart >= grosEcart && std::max(modele.liste().ids.size(), ids.size()) >= grandeListe) {
        viewport()->setUpdatesEnabled(false);
        // The system's clock: a pause for the loop, not a delay.
        peinture = Horloge::systeme().programmer(Horloge::Duree(1), [this] { viewport()->setUpdatesEnabled(true); });
    }
    photos_ = modele.liste().photos;
    const bool autresIds = modele.liste().ids != ids;
    listesPrises += autresIds;
    ids = modele.liste().ids;
    positions_ = modele.liste().positions;
    const bool autreBibliotheque = !bibliotheque_.isSharedWith(modele.liste().bibliotheque);
    prendreLaBibliotheque(modele.liste().bibliotheque);
    if (autresIds || autreBibliotheque)
        indexer();
    apresChangement(autresIds);
    if (autresIds && std::exchange(restaurationAuxLignes, false))
        restaurerLaRubrique();
}

void PhotoGridView::lignesDeplacees(int premiere, int derniere)
{
    photos_ = modele.liste().photos;
    ids = modele.liste().ids;
    positions_ = modele.liste().positions;
    ++listesPrises;
    // Only the rows that moved have other places in the index: through their positions when the
    // index is made of them and the list still says them, in the same library list.
    const bool memesPositions = parPositions && listeAvecPositions()
        && bibliotheque_.isSharedWith(modele.liste().bibliotheque) && ids.size() == indexees;
    prendreLaBibliotheque(modele.liste().bibliotheque);
    if (!lignesAJour || (parPositions ? !memesPositions : ids.size() != lignes.size())) {
        indexer();
    } else if (parPositions) {
        for (int i = std::max(premiere, 0); i <= derniere && i < ids.size(); ++i)
            if (!noterLaPosition(i, positions_[i])) {
                indexer();
                break;
            }
    } else {
        for (int i = std::max(premiere, 0); i <= derniere && i < ids.size(); ++i)
            lignes[ids[i]] = i;
    }
    apresChangement(true);
}

void PhotoGridView::apresChangement(bool autresIds)
{
    selection_->setPhotos(photos_, ids);
    disposer();
    majBarre();
    placerLEtatVide();
    if (!autresIds)
        return;
    if (suivi_.atterrissage)
        atterrir();
    borner = horloge.programmer(100ms, [this] { suivi_.borner(); });
}

void PhotoGridView::atterrir()
{
    const auto a = *std::exchange(suivi_.atterrissage, std::nullopt);
    atterries_ = QSet<QUuid>(a.photos.begin(), a.photos.end());
    fondu_->stop();
    enFondu_.clear();
    // The outline fades in as the photos land.
    opaciteDArrivee = 0;
    arrivee_->start();
    viewport()->update();
    atterrissage = horloge.programmer(0ms, [this, haut = a.haut] {
        // The first landed photo in the grid's order, found by its row: the landed photos are read,
        // not the whole list.
        int premiere = -1;
        for (const QUuid& id : std::as_const(atterries_))
            if (const int ligne = ligneDe(id); ligne >= 0 && (premiere < 0 || ligne < premiere))
                premiere = ligne;
        if (premiere >= 0)
            if (const auto y = suivi_.hautDeLigne(ids.at(premiere)))
                suivi_.defilerDe(*y - haut);
    });
    finDAtterrissage = horloge.programmer(800ms, [this] {
        enFondu_ = std::exchange(atterries_, {});
        // From where the fade-in had come.
        arrivee_->stop();
        fondu_->setStartValue(opaciteDArrivee);
        opaciteDuFondu = opaciteDArrivee;
        fondu_->start();
        viewport()->update();
    });
}

void PhotoGridView::cellulesChangees(int premiere, int derniere)
{
    // Rows whose photo was read again (a reload) hold new records: the grid takes them, with new
    // loaders, and lays them out.
    const QList<std::shared_ptr<Photo>>& recues = modele.liste().photos;
    bool autresRecords = false;
    QSet<QUuid> changees;
    // Read without a copy of the lists (shared with the model) unless a row holds another record.
    for (int i = std::max(premiere, 0); i <= derniere && i < ids.size(); ++i) {
        const QUuid& id = std::as_const(ids)[i];
        changees.insert(id);
        if (i < photos_.size() && i < recues.size() && std::as_const(photos_)[i] != recues[i]) {
            photos_[i] = recues[i];
            vignettes.remove(id);
            autresRecords = true;
        }
    }
    if (autresRecords)
        selection_->setPhotos(photos_, ids);
    // A new pixel size (dimensionsGeneration raised) makes the layout again; anything else repaints
    // the changed cells only.
    if (autresRecords || generationDisposee != dimensionsGeneration)
        disposer();
    repeindre(changees);
}

void PhotoGridView::disposer()
{
    const double w = viewport()->width();
    const double W = largeurDeMiseEnPage(w);
    const double T = hauteurCible(thumbnailSize_);
    const ListeAffichee& liste = modele.liste();
    // The former rows may be the last to hold a former list of every photo: that list is let go off
    // the main thread when it can be, not here. They are let go before the layout, which then edits
    // its rows in place rather than a copy.
    QList<std::shared_ptr<Photo>> anciennesPhotos
        = suivi_.lignes.isEmpty() ? QList<std::shared_ptr<Photo>>() : suivi_.lignes.constFirst().photos.listePartagee();
    suivi_.lignes = {};
    suivi_.lignes = layout.lookup(photos_, W, T, liste.positions, liste.bibliotheque,
        {liste.aspects, liste.photosDesAspects, liste.generationDesAspects, liste.aspectsParPosition,
            liste.placeDesLignes});
    modele.lacherDesPhotos(std::move(anciennesPhotos));
    zoneDesCadres.reset();
    generationDisposee = dimensionsGeneration;
    suivi_.avecLegendes = avecLegendes();
    suivi_.marges = {marge, espacement, cellule};
    suivi_.legendeMesuree = PhotoCell::hauteurDesLegendes();
    zone_->setHauteurDuContenu(suivi_.lignes.isEmpty() ? 0 : suivi_.hauteurTotale());
    viewport()->update();
}

void PhotoGridView::majBarre()
{
    BarreDeLaGrille::Contenu c;
    c.affichees = static_cast<int>(photos_.size());
    const auto& s = selection_->selection();
    c.selection = static_cast<int>(s.size());
    c.taille = thumbnailSize_;
    c.enChargement = enChargement_;
    // The shown ones among the selected: by their rows while the selection is the smaller, else
    // along the shown list, whose first selected photo is then the first met. A few photos selected
    // while the rows are not all indexed (a list just taken) are looked for along the list, one
    // scan each, rather than have the rest of the index built at once.
    const bool sansIndex = !lignesAJour && s.size() <= rechercheSansIndexAuPlus;
    const auto ligneDUne = [&](const QUuid& id) { return sansIndex ? int(ids.lastIndexOf(id)) : ligneDe(id); };
    int premiere = -1;
    if (s.size() == ids.size() && s == selection_->toutesLesPhotos()) {
        // Every shown photo (Select All hands out that very set).
        c.selectionneesAffichees = int(ids.size());
        premiere = ids.isEmpty() ? -1 : 0;
    } else if (s.size() < ids.size()) {
        for (const auto& id : s)
            if (const int ligne = ligneDUne(id); ligne >= 0) {
                ++c.selectionneesAffichees;
                if (premiere < 0 || ligne < premiere)
                    premiere = ligne;
            }
    } else {
        for (int ligne = 0; ligne < ids.size(); ++ligne)
            if (s.contains(ids[ligne])) {
                ++c.selectionneesAffichees;
                if (premiere < 0)
                    premiere = ligne;
            }
    }
    const auto& dernier = selection_->lastClickedID();
    const int ligne = dernier && s.contains(*dernier) ? ligneDUne(*dernier) : -1;
    if (ligne >= 0)
        c.position = ligne + 1;
    else if (premiere >= 0)
        c.position = premiere + 1;
    barre_->afficher(c);
}

void PhotoGridView::repeindre(const QSet<QUuid>& photos)
{
    if (photos.isEmpty())
        return;
    const auto zone = zone_->zoneVisible();
    if (!zone)
        return;
    for (const auto& cadre : cadresEnVue(*zone))
        if (photos.contains(cadre.photo))
            viewport()->update(cadre.rectangle.translated(0, -zone->top()).toAlignedRect().adjusted(-2, -2, 2, 2));
}

const QList<SuiviDeLaGrille::Cadre>& PhotoGridView::cadresEnVue(const QRectF& zone)
{
    // A save of many scattered photos marks their rows run by run: the cells in view are found once.
    if (zoneDesCadres != zone) {
        cadresVisibles = suivi_.cadres(zone);
        zoneDesCadres = zone;
    }
    return cadresVisibles;
}

void PhotoGridView::repeindreLesChangees()
{
    const auto zone = zone_->zoneVisible();
    if (!zone)
        return;
    for (const auto& cadre : suivi_.cadres(*zone)) {
        const auto dessinee = dessinees.constFind(cadre.photo);
        if (dessinee == dessinees.cend() || *dessinee != selection_->estAffichee(cadre.photo))
            viewport()->update(cadre.rectangle.translated(0, -zone->top()).toAlignedRect().adjusted(-2, -2, 2, 2));
    }
}

void PhotoGridView::apresDefilement(int dy)
{
    FinDuGlisser::publier();
    QWidget* vue = viewport();
    const QRect tout = vue->rect();
    // With the keyboard's focus ring on its edges (which do not move), the grid is painted whole:
    // moving what lies within the ring left seams at twice the scale.
    if (dy == 0 || std::abs(dy) >= tout.height() || focusAuClavier(*vue)) {
        vue->update();
        return;
    }
    // The cells already painted move with the content: only the rows uncovered are painted (a
    // wheel step at 2x would otherwise paint every visible cell again). The children (the empty
    // state) stay where they are.
    vue->scroll(0, dy, tout);
}

void PhotoGridView::resizeEvent(QResizeEvent* evenement)
{
    QWidget::resizeEvent(evenement);
    disposer();
    placerLEtatVide();
}

void PhotoGridView::changeEvent(QEvent* evenement)
{
    QWidget::changeEvent(evenement);
    if (evenement->type() == QEvent::FontChange || evenement->type() == QEvent::LanguageChange)
        disposer();
}

std::optional<SuiviDeLaGrille::Cadre> PhotoGridView::celluleSous(const QPointF& point) const
{
    for (const auto& cadre : suivi_.cadres(QRectF(point, QSizeF(0.01, 0.01))))
        if (cadre.rectangle.contains(point))
            return cadre;
    return std::nullopt;
}

bool PhotoGridView::evenementDeLaVue(QEvent* evenement)
{
    switch (evenement->type()) {
    case QEvent::Paint: peindre(static_cast<QPaintEvent*>(evenement)->region()); return true;
    case QEvent::Resize:
        disposer();
        placerLEtatVide();
        return false;
    case QEvent::MouseButtonPress: appuyer(static_cast<QMouseEvent*>(evenement)); return true;
    case QEvent::MouseMove: deplacer(static_cast<QMouseEvent*>(evenement)); return true;
    case QEvent::MouseButtonRelease: relacher(static_cast<QMouseEvent*>(evenement)); return true;
    case QEvent::MouseButtonDblClick: doubleClic(static_cast<QMouseEvent*>(evenement)); return true;
    case QEvent::Wheel: FinDuGlisser::publier(); return false;
    case QEvent::ShortcutOverride: {
        auto* touche = static_cast<QKeyEvent*>(evenement);
        if (touche->matches(QKeySequence::SelectAll) && !renommageEnCours()) {
            touche->accept();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress: return touche(static_cast<QKeyEvent*>(evenement));
    case QEvent::ToolTip: {
        auto* aide = static_cast<QHelpEvent*>(evenement);
        const auto cadre = celluleSous(zone_->depuisLaVue(aide->pos()));
        const auto photo = cadre ? photoDe(cadre->photo) : nullptr;
        if (!photo) {
            QToolTip::hideText();
            aide->ignore();
            return true;
        }
        // The tip stays while the pointer is over the same cell.
        const QRect cellule = cadre->rectangle.translated(-zone_->depuisLaVue(QPointF(0, 0))).toAlignedRect();
        QToolTip::showText(aide->globalPos(), PhotoCell::infobulle(*photo), viewport(), cellule);
        return true;
    }
    default: return false;
    }
}

void PhotoGridView::appuyer(QMouseEvent* evenement)
{
    FinDuGlisser::publier();
    viewport()->setFocus(Qt::MouseFocusReason);
    const QPointF point = zone_->depuisLaVue(evenement->position());
    const auto cadre = celluleSous(point);
    if (evenement->button() == Qt::RightButton) {
        if (cadre)
            Q_EMIT menuDemande(cadre->photo, evenement->globalPosition().toPoint());
        return;
    }
    if (evenement->button() != Qt::LeftButton)
        return;
    appui = Appui{point, cadre ? std::optional(cadre->photo) : std::nullopt, false};
    if (!cadre)
        return;
    const auto modificateurs = modificateursDe(evenement->modifiers());
    // A plain press on a selected photo may start a drag of the whole selection: its click
    // happens on release, when no drag started.
    if (modificateurs == SelectionDeLaGrille::Modificateurs::aucun && selection_->selection().contains(cadre->photo)) {
        appui->clicDiffere = true;
        terminerLaSaisie();
        validerRenommage();
        return;
    }
    selection_->clicSimple(cadre->photo, modificateurs);
}

void PhotoGridView::deplacer(QMouseEvent* evenement)
{
    FinDuGlisser::publier();
    if (!appui || !(evenement->buttons() & Qt::LeftButton))
        return;
    const QPointF point = zone_->depuisLaVue(evenement->position());
    if (appui->cellule) {
        if (!appui->glisse
            && std::hypot(point.x() - appui->point.x(), point.y() - appui->point.y()) > distanceDuGlisser) {
            appui->glisse = true;
            Q_EMIT glisserDemande(selection_->elementsAEmporter(*appui->cellule));
        }
        return;
    }
    if (!selection_->trace().rectangle) {
        if (std::hypot(point.x() - appui->point.x(), point.y() - appui->point.y()) < distanceDuCadre)
            return;
        selection_->commencerRectangle(appui->point, modificateursDe(evenement->modifiers()));
    }
    suivi_.pointeur = viewport()->mapTo(window(), evenement->position());
    selection_->rectangleChange(appui->point, point);
}

void PhotoGridView::relacher(QMouseEvent* evenement)
{
    if (evenement->button() != Qt::LeftButton || !appui)
        return;
    const Appui fini = *std::exchange(appui, std::nullopt);
    if (selection_->trace().rectangle)
        selection_->rectangleTermine();
    else if (!fini.cellule)
        selection_->clicSurLeFond();
    else if (fini.clicDiffere && !fini.glisse)
        selection_->clicSimple(*fini.cellule, SelectionDeLaGrille::Modificateurs::aucun);
}

void PhotoGridView::doubleClic(QMouseEvent* evenement)
{
    if (evenement->button() != Qt::LeftButton)
        return;
    const QPointF point = zone_->depuisLaVue(evenement->position());
    const auto cadre = celluleSous(point);
    if (!cadre) {
        appui = Appui{point, std::nullopt, false};
        return;
    }
    appui = Appui{point, cadre->photo, true};
    auto photo = photoDe(cadre->photo);
    if (!photo)
        return;
    const double h = cadre->rectangle.height() - 2 * cellule - (avecLegendes() ? suivi_.legendeMesuree : 0);
    const double y = point.y() - cadre->rectangle.top();
    if (avecLegendes() && h + 5 < y && y < h + 27)
        commencerRenommage(photo);
    else
        Q_EMIT onDoubleClick(photo);
}

bool PhotoGridView::touche(QKeyEvent* evenement)
{
    FinDuGlisser::publier();
    if (renommageEnCours())
        return false;
    if (evenement->matches(QKeySequence::SelectAll)) {
        selection_->toutSelectionner();
        return true;
    }
    const bool etendre = evenement->modifiers() & Qt::ShiftModifier;
    switch (evenement->key()) {
    case Qt::Key_Space: {
        const auto choisies = selection_->selectionneesAffichees();
        if (choisies.isEmpty())
            return false;
        terminerLaSaisie();
        if (choisies.size() > 1)
            Q_EMIT onApercuMultiple(choisies);
        else
            Q_EMIT onDoubleClick(choisies.first());
        return true;
    }
    case Qt::Key_Left: return selection_->toucheFleche(SelectionDeLaGrille::Fleche::gauche, etendre);
    case Qt::Key_Right: return selection_->toucheFleche(SelectionDeLaGrille::Fleche::droite, etendre);
    case Qt::Key_Up: return selection_->toucheFleche(SelectionDeLaGrille::Fleche::haut, etendre);
    case Qt::Key_Down: return selection_->toucheFleche(SelectionDeLaGrille::Fleche::bas, etendre);
    default: return false;
    }
}

void PhotoGridView::peindre(const QRegion& region)
{
    QPainter peintre(viewport());
    const QWidget* vue = viewport();
    peintre.fillRect(viewport()->rect(), Palette::couleur(CouleurDePalette::surface, vue));
    const auto zone = zone_->zoneVisible();
    if (!zone)
        return;
    const double haut = zone->top();
    peintre.translate(0, -haut);
    // The region in content coordinates: after a scroll, a band at the top or bottom (and the
    // focus ring's edges), whose bounding rectangle would take in every cell.
    const QRegion aRepeindre = region.translated(0, int(std::lround(haut)));
    PhotoCell::Etat etat;
    etat.avecLegendes = avecLegendes();
    etat.legende = suivi_.legendeMesuree;
    const qreal ratio = viewport()->devicePixelRatioF();
    QHash<QUuid, std::shared_ptr<PhotoThumbnail>> gardees;
    QHash<QUuid, bool> peintes;
    const QColor accent = Palette::couleur(CouleurDePalette::accent, vue);
    // The thumbnails of every visible cell are kept; the others go.
    for (const auto& cadre : suivi_.cadres(*zone)) {
        const double h = cadre.rectangle.height() - 2 * cellule - (etat.avecLegendes ? etat.legende : 0);
        const double w = cadre.rectangle.width() - 2 * cellule;
        const int cible = static_cast<int>(std::lround(std::max(w, h) * ratio));
        auto vignette = vignettes.value(cadre.photo);
        if (!vignette) {
            if (!cadre.record)
                continue;
            vignette = std::make_shared<PhotoThumbnail>(cadre.record, cible, true, horloge);
            const QUuid id = cadre.photo;
            connect(vignette.get(), &PhotoThumbnail::imageChangee, this, [this, id] { repeindre({id}); });
        } else
            vignette->setTargetPixels(cible);
        gardees.insert(cadre.photo, vignette);
        if (!aRepeindre.intersects(cadre.rectangle.toAlignedRect().adjusted(-2, -2, 2, 2)))
            continue;
        etat.selectionnee = selection_->estAffichee(cadre.photo);
        peintes.insert(cadre.photo, etat.selectionnee);
        PhotoCell::peindre(peintre, cadre.rectangle, *vignette->photo(), vignette.get(), etat, vue);
        const bool atterrie = atterries_.contains(cadre.photo);
        if (atterrie || enFondu_.contains(cadre.photo)) {
            const QRectF image = cadre.rectangle.adjusted(
                cellule, cellule, -cellule, -cellule - (etat.avecLegendes ? etat.legende : 0));
            const double r = std::min(h * 0.06, 8.0) + 3;
            peintre.setRenderHint(QPainter::Antialiasing);
            contours->tracer(peintre, image.adjusted(-5 + 1.25, -5 + 1.25, 5 - 1.25, 5 - 1.25), r,
                QPen(Palette::avecAlpha(accent, float(atterrie ? opaciteDArrivee : opaciteDuFondu)), 2.5));
        }
    }
    vignettes = std::move(gardees);
    // Cells outside this paint keep the state they were painted with.
    for (auto i = dessinees.cbegin(); i != dessinees.cend(); ++i)
        if (vignettes.contains(i.key()) && !peintes.contains(i.key()))
            peintes.insert(i.key(), i.value());
    dessinees = std::move(peintes);
    // The rubber band.
    if (const auto& r = selection_->trace().rectangle) {
        const QRectF bande = QRectF(r->depart, r->fin).normalized();
        peintre.setRenderHint(QPainter::Antialiasing, false);
        peintre.fillRect(bande, Palette::avecAlpha(accent, 0.12f));
        peintre.setPen(QPen(Palette::avecAlpha(accent, 0.75f), 1));
        peintre.setBrush(Qt::NoBrush);
        peintre.drawRect(bande.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    // The arrows move the selection while the grid has the keyboard's focus: it shows it.
    peintre.resetTransform();
    peindreAnneauDeFocus(peintre, *vue, QRectF(vue->rect()), rayonDeLAnneau);
}
