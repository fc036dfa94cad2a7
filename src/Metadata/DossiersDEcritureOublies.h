// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QStringList>

// The hidden folders ".pictavo-ecriture-XXXXXX" that an in-place write makes beside an original
// for its copy, and removes when it ends: a crash in the middle leaves them behind, with a
// partial copy inside.
namespace DossiersDEcritureOublies {

// Removes, in each of the folders given, the write folders last changed before `debut` (the
// program's start): none of them can be in use, as every write of this run makes its own after
// it. Other entries, symbolic links and folders of other names are left alone. Returns the
// number removed.
int balayer(const QStringList& dossiers, const QDateTime& debut);

} // namespace DossiersDEcritureOublies
