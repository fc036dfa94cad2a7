// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Observation/FluxDeChangements.h"

#include <QMetaMethod>

// Reports that name a record first add to a pending batch, if the signal has a connection, and
// queue one delivery; they then move the counter, which fires the trackers that read it. The
// delivery swaps the batch out before emitting it. Nothing here locks, so reports and delivery
// must share the object's thread.
FluxDeChangements::FluxDeChangements(QObject* parent) : QObject(parent) {}

FluxDeChangements::~FluxDeChangements() = default;

quint64 FluxDeChangements::compteur() const
{
    observation.acces(0);
    return compteur_;
}

void FluxDeChangements::signalerChangement()
{
    observation.modifier(0, [&] { ++compteur_; });
}

bool FluxDeChangements::estEcoute() const
{
    static const QMetaMethod signal = QMetaMethod::fromSignal(&FluxDeChangements::recordsChanges);
    return isSignalConnected(signal);
}

void FluxDeChangements::signalerModification(const PersistentIdentifier& id, int propriete)
{
    if (estEcoute()) {
        // `set` throws std::out_of_range for a position of 128 or more; a negative one becomes a
        // huge size_t and throws too.
        enAttente.modifies[id].set(size_t(propriete));
        planifier();
    }
    signalerChangement();
}

void FluxDeChangements::signalerModifications(const PersistentIdentifier& id, const std::vector<int>& proprietes)
{
    if (estEcoute()) {
        auto& bits = enAttente.modifies[id];
        for (int propriete : proprietes)
            bits.set(size_t(propriete));
        planifier();
    }
    signalerChangement();
}

void FluxDeChangements::signalerSuppression(const PersistentIdentifier& id)
{
    if (estEcoute()) {
        enAttente.modifies.remove(id);
        enAttente.supprimes.insert(id);
        planifier();
    }
    signalerChangement();
}

void FluxDeChangements::planifier()
{
    if (std::exchange(planifie, true))
        return;
    QMetaObject::invokeMethod(this, &FluxDeChangements::publier, Qt::QueuedConnection);
}

void FluxDeChangements::publier()
{
    // Lowered before the signal goes out, so that a change reported by a slot queues a delivery of
    // its own.
    planifie = false;
    const ChangementsDesRecords changements = std::exchange(enAttente, {});
    if (!changements.estVide())
        Q_EMIT recordsChanges(changements);
}
