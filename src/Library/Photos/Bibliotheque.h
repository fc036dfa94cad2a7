// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Library/Photos/EntretienDeLaListe.h"
#include "Models/Records/Photo.h"
#include "platform/Observation/ObservationRegistrar.h"
#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/LectureDetachee.h"
#include "platform/Store/PersistentIdentifier.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

class ModelContainer;
class ModelContext;
struct NotificationDeSauvegarde;

// How the list of photos changed, for views that follow it row by row.
struct ChangementDeListe {
    // Positions in the list before the change, ascending.
    QList<qsizetype> retirees;
    // The photos at those positions, in the same order: a listener needs not keep the list before.
    QList<std::shared_ptr<Photo>> parties;
    // Positions in the list after the change, ascending. The photos kept stay in their order, so
    // the new list is the old one with `retirees` taken out, then `inserees` put in.
    QList<qsizetype> inserees;
    // The whole list was read again: no position holds.
    bool remplacee = false;
    // The list after the change. photos() gives the newest one, which is further on while changes
    // made by listeners during this change's delivery wait their turn.
    QList<std::shared_ptr<Photo>> photos;
    // The number of that list (Bibliotheque::numeroDeLaListe): a listener that keeps values by
    // position for the list numbered one less follows them by the positions above.
    qint64 numero = 0;
    // A list read apart: what each preparation (Bibliotheque::ajouterUnePreparation) made of it on
    // the reader's thread, by the preparation's key. Made over the photos as they were read: a
    // photo the main context held already stands in the list for the one read of its row, and a
    // change it holds unsaved may have sorted the list again (see ModelContext::adopter).
    QList<std::pair<int, std::shared_ptr<void>>> preparations;
};

// Work over the whole list read apart, done on the reader's thread before the list comes: it reads
// the photos as they were read (in the list's order), which no one else reads or holds then, and
// gives what its owner takes as the list comes (ChangementDeListe::preparations). It holds nothing
// of its owner: it may run after its owner went.
using PreparationDeLaListe = std::function<std::shared_ptr<void>(const QList<std::shared_ptr<Photo>>& photos)>;
// Makes one the values a preparation made over each part of the list, each on the thread that read
// that part (in the order of the parts), for the whole list `photos`, in its order. Reader's thread.
using ReunionDesPreparations = std::function<std::shared_ptr<void>(
    QList<std::shared_ptr<void>> parties, const QList<std::shared_ptr<Photo>>& photos)>;

// Every photo of the library, most recently imported first, kept in step with each save of the
// store: a save patches the list (deleted photos out, inserted ones in at their place), and only
// a save that invalidates everything reloads it. Main thread only.
//
// Read apart (Lecture::aPart), the list is read on a thread of its own while the main thread
// goes on: until it comes, photos() is empty, estLue() false and the saves of the store wait; it
// then comes whole, through the main loop, with one listeChangee (the list replaced) and lue(). A
// save delivered before then makes it read again on the main thread, so that none is missed.
// Before the whole list, its first photos come (premieres(), premieresLues()): the first rows of
// the list, read first, so that a window can show them while the rest is read.
//
// A long list that listeners keep a share of is copied ahead on quiet turns, so that the next
// change edits a list of its own rather than copying it in the save's turn; the lists it lets go of
// are ended on quiet turns too (EntretienDeLaListe).
class Bibliotheque : public QObject {
    Q_OBJECT
public:
    enum Cle : int { clePhotos, cleRevision, cleLue, clePremieres };
    enum class Lecture { maintenant, aPart };

    explicit Bibliotheque(std::shared_ptr<ModelContainer> container, Lecture lecture = Lecture::maintenant);
    ~Bibliotheque() override;
    Bibliotheque(const Bibliotheque&) = delete;
    Bibliotheque& operator=(const Bibliotheque&) = delete;

    [[nodiscard]] QList<std::shared_ptr<Photo>> photos() const;
    // The number of the list photos() gives, raised with each change of it, so that values kept for
    // a list need not hold the list to know it.
    [[nodiscard]] qint64 numeroDeLaListe() const { return numero_; }
    // Raised after each full load, after each save by a context other than the main one, and when
    // the first photos of a list read apart come.
    [[nodiscard]] int revision() const;
    // Whether the list has come: false only while a read apart runs.
    [[nodiscard]] bool estLue() const;
    // While a read apart runs, the first photos of the list once they have come (the first
    // premieresALire of the list, in its order, as the same records the list will hold); empty
    // before, and once the whole list has come.
    [[nodiscard]] QList<std::shared_ptr<Photo>> premieres() const;
    // More than a screen of photos on any display.
    static constexpr qsizetype premieresALire = 1'000;
    [[nodiscard]] ModelContainer& container() const { return *conteneur; }
    // The user text, translated, when the last full read failed on a damaged store: the list then
    // stays as it was rather than reading as an empty library, and nothing must be saved into the
    // store. None after a read that succeeded.
    [[nodiscard]] std::optional<QString> abimee() const { return abimee_; }

    void recharger();
    // The did-save handler of the container.
    void appliquerEnregistrement(const NotificationDeSauvegarde& notification);
    // Takes the save's deleted photos out and its inserted ones in (as the save read them, else
    // read in one batch).
    void integrer(const NotificationDeSauvegarde& sauvegarde);
    // Stable sort, most recent import first.
    static void trierLesPhotos(QList<std::shared_ptr<Photo>>& photos);
    // Both lists sorted as trierLesPhotos sorts: the same order as sorting `liste` followed by
    // `ajoutees`. `positions`, when given, receives the places of `ajoutees` in the result, which
    // has room to spare for the next ones. A list held by no one else is edited in place: no
    // photo's count of owners is touched.
    static QList<std::shared_ptr<Photo>> fusionnerTriees(QList<std::shared_ptr<Photo>> liste,
        const QList<std::shared_ptr<Photo>>& ajoutees, QList<qsizetype>* positions = nullptr);

    // A removal that another thread writes, a save at a time: `photos` leave the list ahead of those
    // saves, whose deletions then find them gone, so that the views show the library without them
    // within a few turns. They go partAvance photos a change, the first now, each next one on a later
    // turn of the loop, then `ensuite` is called: in the call that took the last ones out, once every
    // listener was told (on a later turn when that call came within an emission). They are held
    // until rendreLesPartantes(). A full read of the list meanwhile shows those not deleted yet
    // again, until their saves take them out (none is put back then).
    void retirerDAvance(QList<std::shared_ptr<Photo>> photos, std::function<void()> ensuite = {});
    static constexpr qsizetype partAvance = 10'000;
    // That removal ended, each of its saves delivered: those of its photos not taken out yet stay,
    // and the photos taken out ahead that the main context still holds (a save failed and left them
    // in the store) come back in their place.
    void rendreLesPartantes();

    // Adds work done over the list read apart before it comes (see PreparationDeLaListe), for a
    // read whose reader has not come to it yet; returns its key.
    int ajouterUnePreparation(PreparationDeLaListe preparation);
    // The same work done over each part of the list as its reader has read it, side by side, then
    // made one by `reunir`; over the whole list, as above, when a part was read before it came.
    int ajouterUnePreparation(PreparationDeLaListe preparerUnePartie, ReunionDesPreparations reunir);
    void retirerLaPreparation(int cle);

    ObservationRegistrar& registrar() const { return observation; }

Q_SIGNALS:
    // After the list changed, whatever the cause; photos() already gives the new list. A change
    // made by a listener during the emission is emitted after it: every listener is told every
    // change in the same order.
    void listeChangee(const ChangementDeListe& changement);
    // The list read apart has come (or its read failed: abimee() then tells a damaged store).
    void lue();
    // The first photos of the list read apart have come (premieres()); the list follows with lue().
    void premieresLues();

private:
    struct LectureAPart;
    void lireAPart();
    struct ListeLue;
    void recevoir(std::shared_ptr<ListeLue> liste, std::optional<ErreurDeStockage> erreur);
    void recevoirLesPremieres(LectureDetachee lecture);
    void noterLEchec(const ErreurDeStockage& erreur);
    // What `preparation` makes of the whole list `photos`: its parts' values made one when each
    // part has them (taken out of `preparees`), else made over the whole list. Reader's thread.
    struct Preparation;
    static std::shared_ptr<void> preparerLaListe(int cle, const Preparation& preparation,
        QList<QList<std::pair<int, std::shared_ptr<void>>>>& preparees, const QList<std::shared_ptr<Photo>>& photos);
    // The photos of rows that `sauvegarde` inserted, as it read them or read in one batch, sorted.
    QList<std::shared_ptr<Photo>> lirePhotos(
        const QList<PersistentIdentifier>& ids, const NotificationDeSauvegarde& sauvegarde);
    void ajouterTriees(const QList<std::shared_ptr<Photo>>& ajoutees);
    void changerPhotos(QList<std::shared_ptr<Photo>> nouvelles, const ChangementDeListe& changement);
    void leverRevision();
    void annoncer(ChangementDeListe changement);
    // The list's upkeep on the next quiet turns, while it has some to do.
    void programmerLEntretien();
    void timerEvent(QTimerEvent* evenement) override;

    std::shared_ptr<ModelContainer> conteneur;
    QList<std::shared_ptr<Photo>> photos_;
    EntretienDeLaListe entretien;
    mutable int minuterieDEntretien = 0;
    QList<std::shared_ptr<Photo>> premieres_;
    // The photos taken out ahead of their removal's saves (retirerDAvance), those still to take
    // out, and the number of the last removal ahead, which a posted part must still be.
    void retirerUnePartDAvance(std::function<void()> ensuite);
    QList<std::shared_ptr<Photo>> partantes_;
    // Their identifiers, while none of them can be in the list: those of the first
    // partantesIdentifiees, made by the first save that looks them up, not in the turn that takes
    // them out.
    const QSet<PersistentIdentifier>& identifiantsDesPartantes();
    QSet<PersistentIdentifier> idsDesPartantes;
    qsizetype partantesIdentifiees = 0;
    QList<std::shared_ptr<Photo>> aRetirerDAvance;
    int retraitDAvance = 0;
    qint64 numero_ = 0;
    int revision_ = 0;
    std::optional<QString> abimee_;
    QMetaObject::Connection abonnement;
    std::unique_ptr<LectureAPart> lectureAPart;
    struct Preparation {
        PreparationDeLaListe preparer;
        ReunionDesPreparations reunir; // none: made over the whole list only
    };
    using Preparations = QList<std::pair<int, Preparation>>;
    // Shared with the readers, which take the preparations as they end a part of the list.
    struct PreparationsPartagees;
    std::shared_ptr<PreparationsPartagees> preparations_;
    int prochainePreparation = 0;
    bool lue_ = true;
    QList<ChangementDeListe> enAttente; // raised during an emission, emitted after it in order
    bool enAnnonce = false;
    mutable ObservationRegistrar observation;
};
