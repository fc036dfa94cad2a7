// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/GrilleInteractive.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Views/Browsing/ChampDeRenommage.h"
#include "Views/Browsing/DepartDuGlisser.h"
#include "Views/Browsing/ElementDeMenu.h"
#include "Views/Browsing/GrilleDesPhotos.h"
#include "Views/Browsing/MenuDesVignettes.h"
#include "Views/Browsing/ModeleDeLaGrille.h"
#include "Views/Browsing/OuvrirAvec.h"
#include "Views/Browsing/SelectionDeLaGrille.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Fenetres/FinDuGlisser.h"
#include "Views/Kit/Fenetres/NotificationsPictavo.h"
#include "platform/Bureau/AfficherDansLeFinder.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include <cmath>

using namespace std::chrono_literals;

namespace {

// The drop bar: an accent capsule.
class BarreDeDepot final : public QWidget {
public:
    explicit BarreDeDepot(QWidget* parent) : QWidget(parent)
    {
        // The bar lies where the pointer is during a drag, so it must let pointer events through
        // to the viewport beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        peintre.setPen(Qt::NoPen);
        peintre.setBrush(Palette::couleur(CouleurDePalette::accent, this));
        // Half the width as both radii rounds the ends fully: a bar 4 wide gets a radius of 2.
        const double r = width() / 2.0;
        peintre.drawRoundedRect(QRectF(rect()), r, r);
    }
};

} // namespace

GrilleInteractive::GrilleInteractive(ModeleDeLaGrille& modele, Horloge& horloge, QWidget* parent)
    : PhotoGridView(modele, horloge, parent), horloge_(horloge), menu_(new MenuDesVignettes(*viewport())),
      depart_(new DepartDuGlisser(*viewport(), horloge)), indicateur(new BarreDeDepot(viewport()))
{
    viewport()->setAcceptDrops(true);
    // The viewport's drag and resize events reach this class through eventFilter, before the
    // viewport handles them.
    viewport()->installEventFilter(this);

    menu_->photoSous = [this](const QPoint& point) -> std::optional<QUuid> {
        if (const auto cadre = cadreSous(point))
            return cadre->photo;
        return std::nullopt;
    };
    menu_->construire = [this](const QUuid& photo) { return menuContextuel(photo); };

    connect(this, &PhotoGridView::glisserDemande, this, [this](const QList<std::shared_ptr<Photo>>& photos) {
        // An open rename is committed before the drag starts, so the field does not stay over a
        // photo that may be about to move.
        validerRenommage();
        depart_->commencer(photos);
    });
    // Whatever way the drag ended, no drop target may outlive it.
    connect(&FinDuGlisser::centre(), &FinDuGlisser::pictavoFinDuGlisser, this, [this] {
        cibleDuDepot_.reset();
        majIndicateur();
    });
    // The field and the bar are children of the viewport and placed in its coordinates, so they do
    // not follow the content by themselves.
    connect(zone().verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        placerLeChamp();
        majIndicateur();
    });
    // After the grid's own handling of a new list: the field follows its photo; the drop point
    // goes.
    const auto apresLaListe = [this] {
        cibleDuDepot_.reset();
        placerLeChamp();
        majIndicateur();
    };
    // Qt runs slots in the order they were connected, and the base class constructor has finished
    // by now, so whatever it connected to these signals runs before this closure.
    connect(&modele, &QAbstractItemModel::modelReset, this, apresLaListe);
    connect(&modele, &QAbstractItemModel::rowsInserted, this, apresLaListe);
    connect(&modele, &QAbstractItemModel::rowsRemoved, this, apresLaListe);
    connect(&modele, &QAbstractItemModel::rowsMoved, this, apresLaListe);
    connect(&modele, &QAbstractItemModel::layoutChanged, this, apresLaListe);
}

GrilleInteractive::~GrilleInteractive()
{
    // The field is a descendant widget, destroyed only after this destructor body. Cutting its
    // signals now keeps a late one from calling into a grid that is partly gone.
    if (champ)
        champ->disconnect(this);
}

// Inline rename.

void GrilleInteractive::commencerRenommage(const std::shared_ptr<Photo>& photo)
{
    if (!photo)
        return;
    // A field already open is closed without committing: its text is replaced just below.
    fermerLeChamp();
    // Only the last extension is left out: "plage.v2.jpg" gives "plage.v2".
    renameText_ = QFileInfo(photo->filePath()).completeBaseName();
    renamingID_ = photo->identifier();
    champ = new ChampDeRenommage(viewport());
    champ->setText(renameText_);
    connect(champ, &QLineEdit::textEdited, this, [this](const QString& texte) { renameText_ = texte; });
    connect(champ, &ChampDeRenommage::valide, this, &GrilleInteractive::validerRenommage);
    connect(champ, &ChampDeRenommage::annule, this, &GrilleInteractive::annulerRenommage);
    placerLeChamp();
    champ->selectAll();
    champ->setFocus(Qt::OtherFocusReason);
}

// Commits the open rename, if there is one: takes the identifier and the text, closes the field,
// then emits the request for the photo.
void GrilleInteractive::validerRenommage()
{
    if (!renamingID_)
        return;
    // The identifier is taken out before anything else, so a second call made while the field
    // closes or the signal is handled finds no rename and returns.
    const QUuid id = *std::exchange(renamingID_, std::nullopt);
    if (champ)
        renameText_ = champ->text();
    const QString texte = renameText_;
    fermerLeChamp();
    // The photo is looked up again by identifier, as it may have left the list while the field was
    // open; then nothing is emitted.
    if (auto photo = photoDe(id))
        Q_EMIT onRenameOne(photo, texte);
}

void GrilleInteractive::annulerRenommage()
{
    // Cleared before the field closes, so a commit triggered by the closing would find nothing to
    // rename.
    renamingID_.reset();
    fermerLeChamp();
}

void GrilleInteractive::demanderRenommage(const QList<std::shared_ptr<Photo>>& cibles)
{
    // One photo is renamed in place, several are handed to the signal's receiver, and an empty
    // list does nothing.
    if (cibles.size() == 1)
        commencerRenommage(cibles.first());
    else if (cibles.size() > 1)
        Q_EMIT onRenameMany(cibles);
}

void GrilleInteractive::fermerLeChamp()
{
    if (!champ)
        return;
    // The member is emptied and the connections to the grid are cut first, because hiding the
    // field or moving the focus can make it emit again.
    ChampDeRenommage* ancien = std::exchange(champ, nullptr);
    ancien->disconnect(this);
    // The focus is handed over only if the field had it, so that the keys go back to the grid
    // without taking them from another widget.
    if (ancien->hasFocus())
        viewport()->setFocus(Qt::OtherFocusReason);
    ancien->hide();
    // Deletion is deferred because this can run inside a signal the field itself is emitting.
    ancien->deleteLater();
}

// Gives a photo's frame in viewport coordinates, or nothing when it is out of view. The frames are
// in content coordinates, so the visible top is taken off: a frame at y 850 with the view scrolled
// to 800 is returned at y 50.
std::optional<QRectF> GrilleInteractive::cadreDe(const QUuid& photo)
{
    const auto visible = zone().zoneVisible();
    if (!visible)
        return std::nullopt;
    for (const auto& cadre : suivi().cadres(*visible))
        if (cadre.photo == photo)
            return cadre.rectangle.translated(0, -visible->top());
    return std::nullopt;
}

void GrilleInteractive::placerLeChamp()
{
    if (!champ || !renamingID_)
        return;
    const auto cadre = cadreDe(*renamingID_);
    // The photo is scrolled out of view or gone from the list: the field is hidden but the rename
    // stays open, and a later call shows it again with its text.
    if (!cadre) {
        champ->hide();
        return;
    }
    int hauteur = champ->sizeHint().height();
    // Without captions the field keeps its natural height and sits on the lower edge of the cell's
    // inner area.
    double y = cadre->bottom() - cellule - hauteur;
    if (avecLegendes()) {
        // Over the name line and the summary below it, from just under the thumbnail.
        const double legende = suivi().legendeMesuree;
        // For a measured caption of 40 and a size hint of 24, the height becomes 38 and the top
        // lies 38 above the inner lower edge, so the field starts 2 below the caption's top and
        // ends on that edge.
        hauteur = std::max(hauteur, static_cast<int>(std::ceil(legende - 2)));
        y = cadre->bottom() - cellule - legende + 2;
    }
    champ->setGeometry(QRectF(cadre->left() + cellule, y, cadre->width() - 2 * cellule, hauteur).toRect());
    champ->show();
    champ->raise();
}

// Context menu.

QMenu* GrilleInteractive::menuContextuel(const QUuid& id)
{
    // An identifier with no photo gives no menu, so the caller must accept null.
    const auto p = photoDe(id);
    if (!p)
        return nullptr;
    // The targets are fixed when the menu is built: the closures below keep this list, and its
    // shared pointers keep the photos alive, even if the selection changes while the menu is open.
    const auto cibles = selectionDeLaGrille().cibles(p);
    const int n = static_cast<int>(cibles.size());
    QStringList fichiers;
    // Missing files are left out, so the two items that act on files get a list that may be
    // shorter than the targets, or empty.
    for (const auto& c : cibles)
        if (!c->fileIsMissing())
            fichiers.append(c->filePath());
    // The closures that need the grid hold this guarded pointer and test it, since it turns null
    // if the grid is destroyed before they run.
    QPointer<GrilleInteractive> grille(this);

    auto* menu = new QMenu(this);
    menu->addAction(new ElementDeMenu(
        traduire(QStringLiteral("Afficher dans le gestionnaire de fichiers")), !fichiers.isEmpty(), false,
        [fichiers] { afficherDansLeFinder(fichiers); }, menu));
    menu->addMenu(OuvrirAvec::menu(fichiers, menu));
    // This item concerns the photo clicked alone, not the targets: its wording and its action both
    // use that one identifier.
    const bool choisie = selection().contains(id);
    menu->addAction(new ElementDeMenu(
        traduire(choisie ? QStringLiteral("Retirer de la sélection") : QStringLiteral("Ajouter à la sélection")), true,
        false,
        [grille, id] {
            if (grille)
                grille->selectionDeLaGrille().basculerSelection(id);
        },
        menu));

    auto* tags = new QMenu(traduire(QStringLiteral("Associer à un tag")), menu);
    for (const QString& t : etiquettes()) {
        // A tag is ticked only when all the targets bear it, and choosing it then removes it;
        // otherwise it is added. With two of three photos tagged, the item is unticked and asks to
        // add the tag to the three.
        const bool partout
            = std::all_of(cibles.begin(), cibles.end(), [&](const auto& c) { return c->etiquettes().contains(t); });
        tags->addAction(new ElementDeMenu(
            t, true, partout,
            [grille, cibles, t, partout] {
                if (grille)
                    Q_EMIT grille->onEtiqueter(cibles, t, !partout);
            },
            tags));
    }
    // With no tags there is nothing to separate, and the submenu holds just the creation item.
    if (!etiquettes().isEmpty())
        tags->addSeparator();
    tags->addAction(new ElementDeMenu(
        traduire(QStringLiteral("Nouveau tag…")), true, false,
        [grille, cibles] {
            if (grille)
                Q_EMIT grille->onNouveauTag(cibles);
        },
        tags));
    menu->addMenu(tags);
    menu->addSeparator();

    // One file present is enough to offer the rename, but the whole target list is passed on,
    // missing files included.
    const bool presents = std::any_of(cibles.begin(), cibles.end(), [](const auto& c) { return !c->fileIsMissing(); });
    menu->addAction(new ElementDeMenu(
        n < 2 ? traduire(QStringLiteral("Renommer")) : formaterTraduit(QStringLiteral("Renommer ces %d photos…"), {n}),
        presents, false,
        [grille, cibles] {
            if (grille)
                grille->demanderRenommage(cibles);
        },
        menu));
    menu->addSeparator();

    // The removal of metadata is announced by identifiers through the notification centre, so its
    // closure needs neither the grid nor the photos.
    QList<QUuid> ids;
    for (const auto& c : cibles)
        ids.append(c->identifier());
    menu->addAction(new ElementDeMenu(
        n < 2 ? traduire(QStringLiteral("Effacer les métadonnées…"))
              : formaterTraduit(QStringLiteral("Effacer les métadonnées de ces %d photos…"), {n}),
        true, false, [ids] { Q_EMIT NotificationsPictavo::centre().pictavoEffacerMetadonnees(ids); }, menu));
    menu->addAction(new ElementDeMenu(
        n < 2 ? traduire(QStringLiteral("Retirer de la bibliothèque"))
              : formaterTraduit(QStringLiteral("Retirer ces %d photos de la bibliothèque"), {n}),
        true, false,
        [grille, cibles] {
            if (grille)
                Q_EMIT grille->onRemove(cibles);
        },
        menu));
    return menu;
}

// Drop to reorder.

std::optional<SuiviDeLaGrille::Cadre> GrilleInteractive::cadreSous(const QPoint& pointDeLaVue)
{
    // Looks for the frame under a viewport point. The tracker is asked for a tiny rectangle of
    // 0.01 rather than an empty one, which would intersect nothing, and the exact test follows.
    // The frame returned stays in content coordinates.
    const QPointF point = zone().depuisLaVue(pointDeLaVue);
    for (const auto& cadre : suivi().cadres(QRectF(point, QSizeF(0.01, 0.01))))
        if (cadre.rectangle.contains(point))
            return cadre;
    return std::nullopt;
}

DepotSurUnePhoto GrilleInteractive::depotSur(const SuiviDeLaGrille::Cadre& cadre)
{
    // Built afresh for an event from the frame then under the pointer, so no position from before
    // a scroll or a new list is kept. The closure sends the reordering back to the grid.
    return DepotSurUnePhoto{cadre.photo, cadre.rectangle.width(), cibleDuDepot_,
        [this](const QList<QUuid>& photos, const QUuid& cible, bool apres) {
            return deplacerPuisAtterrir(photos, cible, apres);
        }};
}

std::optional<QRect> GrilleInteractive::barreDuDepot()
{
    if (!cibleDuDepot_)
        return std::nullopt;
    const auto cadre = cadreDe(cibleDuDepot_->photo);
    if (!cadre)
        return std::nullopt;
    // Rounded outwards to whole pixels, so a thin bar cannot shrink to nothing.
    return DepotSurUnePhoto::indicateurDeDepot(*cadre, cibleDuDepot_->apres).toAlignedRect();
}

void GrilleInteractive::majIndicateur()
{
    // Derives the bar entirely from the current drop target and scroll position, so it can be
    // called at any time; call it after a change to either.
    if (const auto barre = barreDuDepot()) {
        indicateur->setGeometry(*barre);
        indicateur->show();
        indicateur->raise();
    } else
        indicateur->hide();
}

// Follows a drag over the cells through enter, move, leave and drop, keeping `survolee` as the
// photo last under the pointer. Returns true for these four event types, even when the drag is
// refused, so the viewport does not handle them again.
bool GrilleInteractive::evenementDeGlisser(QEvent* evenement)
{
    switch (evenement->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(evenement);
        const QMimeData* donnees = e->mimeData();
        if (!donnees || !DepotSurUnePhoto::valider(*donnees, horloge_)) {
            e->ignore();
            return true;
        }
        const QPoint point = e->position().toPoint();
        const auto cadre = cadreSous(point);
        // The photo being left is told before the next one is entered. No width or closure is
        // needed for that, hence the 0 and the empty function.
        if (survolee && (!cadre || cadre->photo != *survolee))
            DepotSurUnePhoto{*survolee, 0, cibleDuDepot_, {}}.sortie();
        if (cadre) {
            auto depot = depotSur(*cadre);
            // The position within the cell: the pointer at 250 over a cell starting at 200 gives
            // 50. Viewport and content x are the same, as the grid scrolls only vertically.
            const double x = point.x() - cadre->rectangle.left();
            // `survolee` still names the photo of the previous event here, which tells an entry
            // from a move; it is updated only afterwards.
            if (survolee != cadre->photo)
                depot.entree(x);
            else
                depot.survoler(x);
            survolee = cadre->photo;
        } else
            survolee.reset();
        // Accepted between cells too, so that the drag remains welcome while it crosses a gap.
        e->setDropAction(Qt::CopyAction);
        e->accept();
        majIndicateur();
        return true;
    }
    case QEvent::DragLeave:
        if (survolee)
            DepotSurUnePhoto{*survolee, 0, cibleDuDepot_, {}}.sortie();
        survolee.reset();
        majIndicateur();
        return true;
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(evenement);
        survolee.reset();
        const QPoint point = e->position().toPoint();
        const auto cadre = cadreSous(point);
        const QMimeData* donnees = e->mimeData();
        // Stays false for a drop outside the cells or without data, and the event is then ignored.
        bool pris = false;
        if (cadre && donnees) {
            auto depot = depotSur(*cadre);
            pris = depot.deposer(point.x() - cadre->rectangle.left(), *donnees, horloge_);
        }
        // The target is cleared only after the drop has been handled, since the drop object was
        // built with it.
        cibleDuDepot_.reset();
        majIndicateur();
        // Clears again 300 ms later, so a target set in the meantime does not leave the bar on
        // screen.
        effacerLeDepot = horloge_.programmer(300ms, [this] {
            cibleDuDepot_.reset();
            majIndicateur();
        });
        if (pris) {
            e->setDropAction(Qt::CopyAction);
            e->accept();
        } else
            e->ignore();
        return true;
    }
    default: return false;
    }
}

bool GrilleInteractive::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet != viewport())
        return PhotoGridView::eventFilter(objet, evenement);
    // Drag events stop here; the resize below is only observed, and false lets it go on to the
    // viewport.
    if (evenementDeGlisser(evenement))
        return true;
    // A filter runs before the viewport has handled its resize, so placing the field and the bar
    // now would use the old layout. The queued call waits for the event loop, and is dropped if
    // the grid is destroyed first.
    if (evenement->type() == QEvent::Resize)
        QMetaObject::invokeMethod(
            this,
            [this] {
                placerLeChamp();
                majIndicateur();
            },
            Qt::QueuedConnection);
    return false;
}
