// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

// The desktop's Trash (the freedesktop.org Trash layout): the home trash under
// $XDG_DATA_HOME/Trash, or the trash of the volume that holds the item.
namespace Trash {

// An item moved to the Trash, or why it could not be.
struct MiseALaCorbeille {
    QString dansLaCorbeille; // where the Trash put the item (it may have renamed it); empty on failure
    QString erreur;          // the system's reason, when the move failed
    [[nodiscard]] bool reussie() const { return !dansLaCorbeille.isEmpty(); }
};

// Moves a file or a folder to the Trash, with its ".trashinfo" record.
[[nodiscard]] MiseALaCorbeille mettre(const QString& chemin);

enum class Remise : std::uint8_t {
    remise,               // the item is back and its ".trashinfo" record is gone
    absenteDeLaCorbeille, // nothing at the path in the Trash any more
    placePrise,           // something sits at the original path: nothing was moved
    impossible,           // the move failed (the original folder is gone, no permission...)
};

// Moves the item at `dansLaCorbeille` back to `origine`, never replacing what sits there (the
// check and the move are one step), then removes the item's ".trashinfo" record when the item
// lay in a Trash's "files" folder. The original folder is not re-created.
[[nodiscard]] Remise remettre(const QString& dansLaCorbeille, const QString& origine);

// Whether anything sits at the path, a dangling link included.
[[nodiscard]] bool existe(const QString& chemin);

} // namespace Trash
