// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Library/Annulations/Annulations.h"

#include <memory>

class ModelContainer;

// The undo engine's process-wide state, shared by its source files. Main thread only.
namespace Annulations::interne {

struct Etat {
    // Incremented for each registered step and for each background write that changed a tracked
    // field; never decremented, so a greater number means a later event.
    qint64 compteur = 0;
    // The registered steps, oldest first; an entry reads as empty once its step is gone.
    QList<std::weak_ptr<Inscription>> inscriptions;
    // Changes of background writes, in increasing number order.
    QList<Ecriture> journal;
    // The store of the photos the last journaled background write changed. Held weakly: a
    // closed store turns rebasing off instead of leaving a dangling context behind.
    std::weak_ptr<ModelContainer> conteneur;
};

Etat& etat();

// Drops the entries of dead steps from the list, keeping the order of the others.
void retirerLesEtapesMortes();

} // namespace Annulations::interne
