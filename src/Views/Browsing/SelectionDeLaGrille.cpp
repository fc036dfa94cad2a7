// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/SelectionDeLaGrille.h"

#include "Models/Records/Photo.h"
#include "Views/Browsing/SuiviDeLaGrille.h"
#include "platform/Threads/FileSerie.h"
#include "platform/Threads/PassageEntreFils.h"
#include "platform/Threads/Sommeil.h"
#include "platform/Threads/TachePrincipale.h"

#include <QCoro/QCoroFuture>
#include <QRectF>

#include <algorithm>

namespace {

// The thread of the sets of every shown photo: not the shared pool, whose long reads (the files'
// scans) would keep a set from being made before the user asks for it; below the main thread's
// priority, made ahead of need. Never destroyed.
FileSerie& fileDesEnsembles()
{
    static FileSerie* const file = new FileSerie(QStringLiteral("com.pictavo.selection"), QThread::LowPriority);
    return *file;
}

} // namespace

SelectionDeLaGrille::SelectionDeLaGrille(SuiviDeLaGrille& suivi, Horloge& horloge, QObject* parent)
    : QObject(parent), suivi(suivi), horloge(horloge)
{
}

SelectionDeLaGrille::~SelectionDeLaGrille() = default;

// Both lists must have the same length and order: other methods find a position in `ids` and use
// it as an index into `clavier.photos`.
void SelectionDeLaGrille::setPhotos(QList<std::shared_ptr<Photo>> photos, QList<QUuid> identifiants)
{
    clavier.photos = std::move(photos);
    // This compares the lists' storage, not their contents, so it costs nothing on a long list. An
    // equal list built separately counts as another one and only causes the set to be made again.
    // The test has to come before `ids` is overwritten.
    const bool autres = !identifiants.isSharedWith(ids);
    ids = std::move(identifiants);
    if (autres) {
        toutes.reset();
        preparerToutesLesPhotos();
    }
}

// The returned reference holds until setPhotos brings in another list, which resets `toutes`; copy
// the set to keep it longer.
const QSet<QUuid>& SelectionDeLaGrille::toutesLesPhotos() const
{
    if (!toutes)
        toutes.emplace(ids.cbegin(), ids.cend());
    return *toutes;
}

void SelectionDeLaGrille::preparerToutesLesPhotos()
{
    // Dropped even when the new list is short, since that preparation was started for the previous
    // list. Short lists stop here and get their set at the first call of toutesLesPhotos.
    preparation.reset();
    if (ids.size() <= preparationAuPlusTot)
        return;
    preparation = std::make_unique<TachePrincipale<void>>([this](std::stop_token jeton) -> QCoro::Task<void> {
        // Once the list has settled: a search typed or a filter chosen makes no set of each list
        // it goes through, nor does the list's arrival take a processor from its first paint.
        // The list is not held meanwhile: a save's new photos edit the list shown in place
        // once the grid lets go of it, which a copy held here would make copy whole.
        co_await dormir(delaiDePreparation, jeton, horloge);
        // Everything is tested again after the wait: toutesLesPhotos may have made the set
        // meanwhile, and `ids` is read as it is now, not as it was when the task started.
        if (jeton.stop_requested() || toutes || ids.size() <= preparationAuPlusTot)
            co_return;
        const QList<QUuid> liste = ids;
        // The worker and the coroutine share ownership of the set, so the worker still writes into
        // live memory if the coroutine goes away before it has finished.
        auto faite = std::make_shared<QSet<QUuid>>();
        QFuture<void> travail = fileDesEnsembles().executer([faite, liste] {
            *faite = QSet<QUuid>(liste.cbegin(), liste.cend());
            publierLePassage(faite.get());
        });
        co_await travail;
        recevoirLePassage(faite.get());
        // The list the set was made of is still the one shown: `liste` shares its data.
        if (jeton.stop_requested() || toutes || !ids.isSharedWith(liste))
            co_return;
        toutes = std::move(*faite);
        Q_EMIT toutesLesPhotosFaites(*toutes, ids);
    });
}

// Takes in a selection decided elsewhere, so it does not emit selectionChangee. Changes made by
// the grid go through remplacer, which calls this and then emits it; emitting it here would send
// the owner's own set back to it.
void SelectionDeLaGrille::setSelection(QSet<QUuid> selection)
{
    if (selection == clavier.selection)
        return;
    clavier.selection = std::move(selection);
    Q_EMIT cellulesAChanger();
    Q_EMIT ancreChangee();
}

bool SelectionDeLaGrille::estAffichee(const QUuid& photo) const
{
    // A preview that exists but is empty still wins: a band in replace mode that touches no photo
    // shows everything as unselected, though the selection has not changed yet.
    if (trace_.apercu)
        return trace_.apercu->contains(photo);
    return clavier.selection.contains(photo);
}

void SelectionDeLaGrille::terminer()
{
    if (avantDeChanger)
        avantDeChanger();
}

void SelectionDeLaGrille::remplacer(QSet<QUuid> nouvelle)
{
    // An unchanged set emits nothing. Otherwise `clavier` already holds the new selection when
    // selectionChangee goes out, so listeners can read it back from selection().
    if (nouvelle == clavier.selection)
        return;
    setSelection(std::move(nouvelle));
    Q_EMIT selectionChangee(clavier.selection);
}

void SelectionDeLaGrille::ancre(const QUuid& photo)
{
    clavier.dernier = photo;
    Q_EMIT ancreChangee();
}

int SelectionDeLaGrille::indexDe(const QUuid& photo) const
{
    return static_cast<int>(ids.indexOf(photo));
}

void SelectionDeLaGrille::clicSimple(const QUuid& photo, Modificateurs modificateurs)
{
    // With a modifier the method called below runs avantDeChanger again, so that callback must
    // accept being called twice for one click.
    terminer();
    if (modificateurs == Modificateurs::ctrl)
        basculerSelection(photo);
    else if (modificateurs == Modificateurs::maj)
        etendreSelection(photo);
    else {
        remplacer({photo});
        ancre(photo);
    }
}

void SelectionDeLaGrille::basculerSelection(const QUuid& photo)
{
    terminer();
    QSet<QUuid> nouvelle = clavier.selection;
    if (!nouvelle.remove(photo))
        nouvelle.insert(photo);
    remplacer(std::move(nouvelle));
    // The anchor moves here even when the click has just deselected the photo. etendreSelection
    // and toucheFleche therefore check that the anchor is still selected before they start from
    // it.
    ancre(photo);
}

void SelectionDeLaGrille::etendreSelection(const QUuid& photo)
{
    // The range starts at the anchor if it is still selected, else at the last selected photo in
    // display order. The range is added to the selection and the anchor stays put: with A B C D E
    // and anchor B, extending to D gives B C D, and extending to A next gives A B C D. If either
    // end is not shown, its index is -1 and the given photo is selected alone.
    std::optional<QUuid> a;
    if (clavier.dernier && clavier.selection.contains(*clavier.dernier))
        a = clavier.dernier;
    else
        for (auto i = ids.size() - 1; i >= 0 && !a; --i)
            if (clavier.selection.contains(ids[i]))
                a = ids[i];
    if (a) {
        const int i = indexDe(*a);
        const int j = indexDe(photo);
        if (i >= 0 && j >= 0) {
            QSet<QUuid> nouvelle = clavier.selection;
            for (int k = std::min(i, j); k <= std::max(i, j); ++k)
                nouvelle.insert(ids[k]);
            remplacer(std::move(nouvelle));
            return;
        }
    }
    remplacer({photo});
    ancre(photo);
}

void SelectionDeLaGrille::clicSurLeFond()
{
    terminer();
    remplacer({});
}

void SelectionDeLaGrille::toutSelectionner()
{
    terminer();
    remplacer(toutesLesPhotos());
}

void SelectionDeLaGrille::toutDeselectionner()
{
    terminer();
    remplacer({});
}

QList<std::shared_ptr<Photo>> SelectionDeLaGrille::selectionneesAffichees() const
{
    QList<std::shared_ptr<Photo>> resultat;
    if (clavier.selection.isEmpty())
        return resultat;
    // Going through `ids` rather than the set gives display order and leaves out selected photos
    // that are not shown.
    for (int i = 0; i < ids.size(); ++i)
        if (clavier.selection.contains(ids[i]))
            resultat.append(clavier.photos[i]);
    return resultat;
}

bool SelectionDeLaGrille::toucheFleche(Fleche fleche, bool etendre)
{
    const auto& L = clavier.photos;
    if (L.isEmpty())
        return false;
    // Without a usable anchor the move starts from the first selected photo shown, whereas
    // etendreSelection falls back on the last one.
    std::optional<QUuid> courante;
    if (clavier.dernier && clavier.selection.contains(*clavier.dernier))
        courante = clavier.dernier;
    else
        for (const auto& id : ids)
            if (clavier.selection.contains(id)) {
                courante = id;
                break;
            }
    if (!courante) {
        allerA(ids.first(), false);
        return true;
    }
    std::optional<QUuid> cible;
    if (fleche == Fleche::gauche || fleche == Fleche::droite) {
        const int k = indexDe(*courante);
        if (k < 0)
            return false;
        // Left and right follow the list, so they pass from the end of one row to the start of the
        // next. With 5 photos, right from index 4 gives 5, which is no target: nothing moves, yet
        // the key counts as handled.
        const int t = fleche == Fleche::gauche ? k - 1 : k + 1;
        if (t >= 0 && t < ids.size())
            cible = ids[t];
    } else
        cible = suivi.voisinVertical(*courante, fleche == Fleche::bas);
    if (cible)
        allerA(*cible, etendre);
    return true;
}

void SelectionDeLaGrille::allerA(const QUuid& cible, bool etendre)
{
    terminer();
    // Extending adds only the target, not a range, so going back over selected photos does not
    // deselect them. The anchor moves to the target, from which the next arrow key starts.
    QSet<QUuid> q = etendre ? clavier.selection : QSet<QUuid>{};
    q.insert(cible);
    remplacer(std::move(q));
    ancre(cible);
    suivi.montrer(cible);
}

void SelectionDeLaGrille::commencerRectangle(const QPointF& depart, Modificateurs modificateurs)
{
    terminer();
    const auto mode = modificateurs == Modificateurs::ctrl ? RectangleDeSelection::Mode::inverser
        : modificateurs == Modificateurs::maj              ? RectangleDeSelection::Mode::ajouter
                                                           : RectangleDeSelection::Mode::remplacer;
    // The selection at the start is kept in the band so that each preview is computed from it.
    // Starting from the previous preview would make the inverting mode flip the same photos at
    // every pointer move.
    trace_.rectangle = RectangleDeSelection{depart, depart, mode, clavier.selection};
    suivi.demarrerDefilementAuto([this](double d) { rectangleDefile(d); });
    Q_EMIT rectangleModifie();
}

void SelectionDeLaGrille::rectangleChange(const QPointF& depart, const QPointF& fin)
{
    if (!trace_.rectangle)
        commencerRectangle(depart, Modificateurs::aucun);
    trace_.rectangle->fin = fin;
    Q_EMIT rectangleModifie();
    recalculerApercu();
}

void SelectionDeLaGrille::rectangleDefile(double distance)
{
    if (trace_.rectangle) {
        // The end point is in content coordinates, so it has to follow the scrolling: at y 300, a
        // scroll of 12 puts it at 312, while the starting point stays on its content.
        trace_.rectangle->fin.ry() += distance;
        Q_EMIT rectangleModifie();
    }
    recalculerApercu();
}

void SelectionDeLaGrille::recalculerApercu()
{
    if (!trace_.rectangle)
        return;
    const auto& r = *trace_.rectangle;
    // A band can be drawn up or to the left, but cadres compares top and bottom directly and needs
    // them in order. From (200, 300) to (50, 100), this gives a corner at (50, 100) and a size of
    // 150 by 200.
    const QRectF R(QPointF(std::min(r.depart.x(), r.fin.x()), std::min(r.depart.y(), r.fin.y())),
        QSizeF(std::abs(r.depart.x() - r.fin.x()), std::abs(r.depart.y() - r.fin.y())));
    const QList<QUuid> H = suivi.photosDans(R);
    QSet<QUuid> P;
    switch (r.mode) {
    case RectangleDeSelection::Mode::remplacer: P = QSet<QUuid>(H.begin(), H.end()); break;
    case RectangleDeSelection::Mode::ajouter:
        P = r.avant;
        P.unite(QSet<QUuid>(H.begin(), H.end()));
        break;
    case RectangleDeSelection::Mode::inverser:
        P = r.avant;
        for (const auto& id : H)
            if (!P.remove(id))
                P.insert(id);
        break;
    }
    if (trace_.apercu != P) {
        trace_.apercu = std::move(P);
        Q_EMIT cellulesAChanger();
    }
    // The first photo touched becomes the anchor at the end. A band that has since left all photos
    // keeps the last one found.
    if (!H.isEmpty())
        trace_.premiere = H.first();
}

void SelectionDeLaGrille::rectangleTermine()
{
    suivi.arreterDefilementAuto();
    // The preview is copied and then reset before remplacer, because estAffichee prefers a preview
    // and the cells redrawn on its signals must show the new selection. A band that never got a
    // preview leaves the selection alone.
    const auto apercu = trace_.apercu;
    if (apercu && *apercu != clavier.selection) {
        terminer();
        trace_.apercu.reset();
        remplacer(*apercu);
    }
    if (trace_.premiere)
        ancre(*trace_.premiere);
    trace_.apercu.reset();
    trace_.premiere.reset();
    trace_.rectangle.reset();
    Q_EMIT rectangleModifie();
}

QList<std::shared_ptr<Photo>> SelectionDeLaGrille::cibles(const std::shared_ptr<Photo>& photo) const
{
    // Acting on one photo of a multiple selection applies to all the selected photos shown;
    // otherwise the action applies to the given photo alone, and the selection is not changed.
    if (clavier.selection.contains(photo->identifier()) && clavier.selection.size() > 1)
        return selectionneesAffichees();
    return {photo};
}

QList<std::shared_ptr<Photo>> SelectionDeLaGrille::elementsAEmporter(const QUuid& photo)
{
    if (clavier.selection.contains(photo))
        return selectionneesAffichees();
    remplacer({photo});
    terminer();
    ancre(photo);
    const int i = indexDe(photo);
    // A photo that is not in the shown list carries nothing, though it has become the selection.
    return i < 0 ? QList<std::shared_ptr<Photo>>{} : QList<std::shared_ptr<Photo>>{clavier.photos[i]};
}
