// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Records/Photo.h"
#include "platform/Observation/ObservationRegistrar.h"
#include "platform/Store/PersistentIdentifier.h"

#include <QList>
#include <QMetaObject>

#include <memory>

class ModelContainer;
class ModelContext;
struct NotificationDeSauvegarde;

// Every photo of the library, most recently imported first, kept in step with each save of the
// store: a save patches the list (deleted photos out, inserted ones in), and only a save that
// invalidates everything reloads it. Main thread only.
class Bibliotheque {
public:
    enum Cle : int { clePhotos, cleRevision };

    explicit Bibliotheque(std::shared_ptr<ModelContainer> container);
    ~Bibliotheque();
    Bibliotheque(const Bibliotheque&) = delete;
    Bibliotheque& operator=(const Bibliotheque&) = delete;

    [[nodiscard]] QList<std::shared_ptr<Photo>> photos() const;
    // Raised after each full load and after each save by a context other than the main one.
    [[nodiscard]] int revision() const;
    [[nodiscard]] ModelContainer& container() const { return *conteneur; }

    void recharger();
    // The did-save handler of the container.
    void appliquerEnregistrement(const NotificationDeSauvegarde& notification);
    // Takes deleted photos out and inserted ones in (read in one batch).
    void integrer(const QList<PersistentIdentifier>& inseres, const QList<PersistentIdentifier>& supprimes);
    // Stable sort, most recent import first.
    static void trierLesPhotos(QList<std::shared_ptr<Photo>>& photos);
    // Both lists sorted as trierLesPhotos sorts: the same order as sorting `liste` followed by
    // `ajoutees`.
    static QList<std::shared_ptr<Photo>> fusionnerTriees(QList<std::shared_ptr<Photo>> liste, const QList<std::shared_ptr<Photo>>& ajoutees);

    ObservationRegistrar& registrar() const { return observation; }

private:
    // The photos of rows, read in one batch, sorted.
    QList<std::shared_ptr<Photo>> lirePhotos(const QList<PersistentIdentifier>& ids);
    void ajouterTriees(const QList<std::shared_ptr<Photo>>& ajoutees);
    void changerPhotos(QList<std::shared_ptr<Photo>> nouvelles);
    void leverRevision();

    std::shared_ptr<ModelContainer> conteneur;
    QList<std::shared_ptr<Photo>> photos_;
    int revision_ = 0;
    QMetaObject::Connection abonnement;
    mutable ObservationRegistrar observation;
};
