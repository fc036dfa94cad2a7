// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// Files of photos moved to the Trash in one undoable step, and putting them back.
namespace Corbeille {

// One file the Trash accepted.
struct Deplacement {
    QString origine;   // where the file was
    QString corbeille; // where the Trash put it, as the Trash reported it (never rebuilt from the name)
    friend bool operator==(const Deplacement&, const Deplacement&) = default;
};

// Moves each file back to its place, in the order of the list, and returns how many came back.
// A file no longer in the Trash, or whose place is taken again, is skipped: nothing is ever
// overwritten, and a vanished folder is not re-created. Nothing is reported.
int remettre(const QList<Deplacement>& deplacements);

} // namespace Corbeille
