// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include <functional>
#include <memory>

class ModelContext;
class Photo;
class QUndoStack;
struct BatchValues;

// A batch entry applied to every photo of a batch and saved, registered as one undo step
// "Application au lot" whose undo and redo write back the values of the tables of EtatAvantLot into the same records, or into those `contexte` holds now for their
// identifiers, and save. `enTranches`: the application, its undo and its redo run as batch works
// (FileDesLots), a slice at a time, each after the works queued before; the step is registered at
// once. An undo asked before the edit is saved stops it where it has come: its save under way is
// rolled back (unless its commit has already begun: it then stands, and the undo's save follows
// it), the photos it reached get their values back and are saved in one transaction, and the others
// were never touched; a redo gives those back and applies the entry on to the rest.
// Otherwise everything queued is done before this returns, and so are the undo and the redo.
// `fini` is called once the application is saved (or its save failed, or an undo stopped it).
// Main thread; `contexte` outlives the step.
namespace ApplicationAuLot {

// What the form hears of each undo and redo of the step: `debut` as it starts writing the values
// back, `fin` once they are all back in the photos (before its save), with `intacte` when nothing
// but the step's own works (the application, its undos and redos, their saves) has changed the
// records of `contexte` since the step was applied: the photos then hold exactly the values they
// had before the application (`versAvant`) or after it.
struct SuiviDesRetours {
    std::function<void()> debut;
    std::function<void(bool versAvant, bool intacte)> fin;
};

void appliquer(QList<std::shared_ptr<Photo>> lot, const BatchValues& valeurs, ModelContext& contexte,
    QUndoStack* annulation, bool enTranches, std::function<void()> fini = {}, SuiviDesRetours retours = {});

} // namespace ApplicationAuLot
