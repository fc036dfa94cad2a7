// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Library/Annulations/ChampSuivi.h"
#include "Library/Annulations/NomDEtape.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class ModelContext;
class Photo;
class QUndoStack;

// The undo engine of the library. Every undoable operation of the user registers one step on the
// window's undo stack (inscrire), after it has been applied; every background write over photos
// (analysis and translation results, the import, default values, edits read back from files,
// one-shot migrations) runs inside suivre() and registers none. suivre() journals the value each
// tracked field had before the write, so that undoing or redoing an older step later keeps what
// the background wrote: a field changed since keeps its new value, and a keyword list gets only
// the step's own additions and removals. Main thread only; nothing is kept on disk.
namespace Annulations {

// One registered step, shared by its undo and redo for as long as the undo stack keeps it.
struct Inscription {
    // Taken from the engine's counter when the step was registered.
    qint64 numero = 0;
    // For each field of a photo that a replay rebased, the value the step itself produced there
    // at its last replay.
    QHash<CleDeChamp, QVariant> references;
};

// One field changed by one background write, with its value from before that write.
struct Ecriture {
    qint64 numero = 0;
    CleDeChamp cle;
    QVariant avant;
};

// Registers the step of an operation already applied, under `nom` (untranslated: the Undo and Redo
// menu items show it in the interface language of the moment). `annuler` puts back the state from before the operation,
// `refaire` applies it again; both run on the main thread, fetch their photos again by identifier
// and save their own changes. Without an undo stack nothing is registered and the operation
// simply cannot be undone.
void inscrire(
    const NomDEtape& nom, QUndoStack* gestionnaire, std::function<void()> annuler, std::function<void()> refaire);

// Gives each step of `pile` its name in the current interface language, and tells the stack's
// followers that its undo and redo texts changed. A stack that registered a step does it by itself
// when a change of language reaches it (the LanguageChange its window hands to its children).
void retraduire(QUndoStack& pile);

// Runs `pendant`, a background write, once and at once. While at least one step is live, records
// for each tracked field of `photos` that the write changed its value from before, under one new
// number for the whole call, and remembers the photos' store for later replays. Changes to other
// photos, or to untracked fields, are not recorded. Saves nothing.
void suivre(const QList<std::shared_ptr<Photo>>& photos, const std::function<void()>& pendant);

// One undo or redo of a step: `action` is its `annuler` or its `refaire`.
void rejouer(const std::function<void()>& action, Inscription& inscription);
// Runs `action` rebased over the background writes made since the step was registered, and saves
// when the rebase wrote anything.
void appliquer(const std::function<void()>& action, Inscription& inscription);
// Forgets the steps the undo stacks have let go, and the journal entries no live step can need.
void elaguer();

// The engine's state, for inspection.
[[nodiscard]] qint64 compteur();
[[nodiscard]] const QList<Ecriture>& journal();
[[nodiscard]] QList<std::shared_ptr<Inscription>> inscriptionsVivantes();
// The context replays read from: the main context of the store of the photos the last journaled
// background write changed; none when that store is closed or the photos had no main context.
[[nodiscard]] ModelContext* contexte();

} // namespace Annulations
