// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Observation/ObservationRegistrar.h"
#include "platform/Store/PersistentIdentifier.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <bitset>
#include <vector>

// Which properties of a record changed, by their position in the record's type.
using ProprietesChangees = std::bitset<128>;

// What changed in the records of a context since the last delivery of its feed.
struct ChangementsDesRecords {
    QHash<PersistentIdentifier, ProprietesChangees> modifies;
    // Records taken out of the context because another context's save deleted them.
    QSet<PersistentIdentifier> supprimes;

    [[nodiscard]] bool estVide() const { return modifies.isEmpty() && supprimes.isEmpty(); }
};

// The change feed of one model context, on the context's thread: the context's setters and its
// merges of other contexts' saves report here, and the feed emits what changed once per turn of
// the thread's event loop. Records are only gathered while someone is connected to the signal.
//
// Its counter goes up at every change of the context's records (setters, inserts, removals,
// merges); a tracked read of it gives coarse invalidation to values derived from the whole
// library (counts, search results), which would cost too much to track photo by photo.
class FluxDeChangements : public QObject {
    Q_OBJECT
public:
    explicit FluxDeChangements(QObject* parent = nullptr);
    ~FluxDeChangements() override;

    // Observed like a property.
    [[nodiscard]] quint64 compteur() const;

    void signalerModification(const PersistentIdentifier& id, int propriete);
    void signalerModifications(const PersistentIdentifier& id, const std::vector<int>& proprietes);
    void signalerSuppression(const PersistentIdentifier& id);
    // A change that names no record (an insert, a removal before the save, another context's
    // inserts): only the counter moves.
    void signalerChangement();

Q_SIGNALS:
    void recordsChanges(const ChangementsDesRecords& changements);

private:
    bool estEcoute() const;
    void planifier();
    void publier();

    quint64 compteur_ = 0;
    mutable ObservationRegistrar observation;
    ChangementsDesRecords enAttente;
    bool planifie = false;
};
