// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Threads/Horloge.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QSet>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class Photo;
class SuiviDeLaGrille;
template <class T>
class TachePrincipale;

// The keyboard's view of the grid: the selection, the anchor and the shown photos. A key move
// writes its result here at once, so that repeated keys build on each other.
struct EtatDuClavier {
    QSet<QUuid> selection;
    std::optional<QUuid> dernier;
    QList<std::shared_ptr<Photo>> photos;
};

// A rubber band, in the grid's content coordinates.
struct RectangleDeSelection {
    enum class Mode { remplacer, ajouter, inverser };
    QPointF depart;
    QPointF fin;
    Mode mode = Mode::remplacer;
    QSet<QUuid> avant;
};

// The rubber band being drawn and the selection it would give if it ended now.
struct TraceDeSelection {
    std::optional<RectangleDeSelection> rectangle;
    std::optional<QSet<QUuid>> apercu;
    std::optional<QUuid> premiere;
};

// The grid's selection rules over the main window's set of photo identifiers: clicks with and
// without modifiers, arrow keys across the justified rows, select all and none, the rubber band
// in its three modes, and the targets of an action. The set is taken in with setSelection and
// handed back whole through selectionChangee; the anchor is lastClickedID. Every change first
// calls `avantDeChanger` (the grid ends text editing and commits a rename there). Main thread.
class SelectionDeLaGrille final : public QObject {
    Q_OBJECT
public:
    enum class Fleche { gauche, droite, haut, bas };
    enum class Modificateurs { aucun, maj, ctrl };

    explicit SelectionDeLaGrille(
        SuiviDeLaGrille& suivi, Horloge& horloge = Horloge::systeme(), QObject* parent = nullptr);
    ~SelectionDeLaGrille() override;

    // Ends text editing before the selection changes (by default nothing).
    std::function<void()> avantDeChanger;

    // The shown photos and their identifiers, in display order.
    void setPhotos(QList<std::shared_ptr<Photo>> photos, QList<QUuid> identifiants);
    void setSelection(QSet<QUuid> selection);
    [[nodiscard]] const QSet<QUuid>& selection() const { return clavier.selection; }
    [[nodiscard]] const QList<std::shared_ptr<Photo>>& photos() const { return clavier.photos; }
    // The identifiers of every shown photo: Select All hands it out shared, so that selecting
    // 100,000 photos again costs no new set. Made off the main thread once the shown photos have
    // stayed the same for delaiDePreparation (more than preparationAuPlusTot photos), else at the
    // first call after they changed.
    [[nodiscard]] const QSet<QUuid>& toutesLesPhotos() const;
    static constexpr qsizetype preparationAuPlusTot = 2'000;
    static constexpr Horloge::Duree delaiDePreparation{150};
    // Whether the set of every shown photo is at hand.
    [[nodiscard]] bool toutesLesPhotosPretes() const { return toutes.has_value(); }
    [[nodiscard]] const std::optional<QUuid>& lastClickedID() const { return clavier.dernier; }
    [[nodiscard]] const TraceDeSelection& trace() const { return trace_; }
    // The selection drawn: the band's preview while a band is drawn, else the selection.
    [[nodiscard]] bool estAffichee(const QUuid& photo) const;

    void clicSimple(const QUuid& photo, Modificateurs modificateurs);
    void basculerSelection(const QUuid& photo);
    void etendreSelection(const QUuid& photo);
    void clicSurLeFond();
    void toutSelectionner();
    void toutDeselectionner();
    // The shown photos that are selected, in display order.
    [[nodiscard]] QList<std::shared_ptr<Photo>> selectionneesAffichees() const;
    // Arrow keys; true when handled.
    bool toucheFleche(Fleche fleche, bool etendre);
    void allerA(const QUuid& cible, bool etendre);

    void commencerRectangle(const QPointF& depart, Modificateurs modificateurs);
    void rectangleChange(const QPointF& depart, const QPointF& fin);
    void rectangleDefile(double distance);
    void rectangleTermine();

    // The photos an action on this photo applies to.
    [[nodiscard]] QList<std::shared_ptr<Photo>> cibles(const std::shared_ptr<Photo>& photo) const;
    // The photos a drag starting on this one carries; selects it alone when it is not selected.
    QList<std::shared_ptr<Photo>> elementsAEmporter(const QUuid& photo);

Q_SIGNALS:
    // The grid replaced the selection: the whole new set.
    void selectionChangee(const QSet<QUuid>& selection);
    // The set of every shown photo was made apart, from the list `ids` (shared with the list shown).
    void toutesLesPhotosFaites(const QSet<QUuid>& toutes, const QList<QUuid>& ids);
    // The drawn state of some photos changed (selection or band preview).
    void cellulesAChanger();
    // The selection or the anchor changed.
    void ancreChangee();
    void rectangleModifie();

private:
    void preparerToutesLesPhotos();
    void remplacer(QSet<QUuid> nouvelle);
    void ancre(const QUuid& photo);
    void recalculerApercu();
    void terminer();
    [[nodiscard]] int indexDe(const QUuid& photo) const;

    SuiviDeLaGrille& suivi;
    Horloge& horloge;
    EtatDuClavier clavier;
    QList<QUuid> ids;
    mutable std::optional<QSet<QUuid>> toutes;
    // The set of every shown photo being made for `ids`.
    std::unique_ptr<TachePrincipale<void>> preparation;
    TraceDeSelection trace_;
};
