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
// once, so that an undo asked before the edit is saved runs after it. Otherwise everything queued
// is done before this returns, and so are the undo and the redo. `fini` is called once the
// application is saved (or its save failed). Main thread; `contexte` outlives the step.
namespace ApplicationAuLot {

void appliquer(QList<std::shared_ptr<Photo>> lot, const BatchValues& valeurs, ModelContext& contexte,
    QUndoStack* annulation, bool enTranches, std::function<void()> fini = {});

} // namespace ApplicationAuLot
