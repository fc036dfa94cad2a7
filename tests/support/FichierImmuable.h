// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Sets or clears a local file's immutable attribute, as chattr +i / -i does: no one, root
// included, may then rename, remove or write it. Needs root and a file system that keeps the
// attribute; false where either is missing.
bool rendreImmuable(const QString& chemin, bool immuable);
