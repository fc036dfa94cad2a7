// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;

// File operations the Qt calls do not offer as such.
namespace Fichiers {

// Whether anything at all sits at this path, a dangling symbolic link included.
bool existe(const QString& chemin);

// Renames `source` to `destination` and fails (errno EEXIST) rather than replace what is
// already there: plain rename() silently replaces the target on Linux.
bool deplacerSansEcraser(const QString& source, const QString& destination);

} // namespace Fichiers
