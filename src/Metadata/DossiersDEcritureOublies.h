// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QStringList>

// The hidden files ".pictavo-ecriture-XXXXXX" that an in-place write makes beside an original for
// its new file (RemplacementDeFichier) and renames over it or removes when it ends, and the
// hidden folders of the same name in which earlier versions made that file: a crash in the middle
// leaves them behind, holding a partial copy.
namespace DossiersDEcritureOublies {

// Removes, in each of the folders given, the write files and folders last changed before `debut`
// (the program's start): none of them can be in use, as every write of this run makes its own
// after it. Other entries, symbolic links and entries of other names are left alone. Returns the
// number removed.
int balayer(const QStringList& dossiers, const QDateTime& debut);

// The folders that hold the files of `chemins`, each once, in the order first met. Read from the
// paths alone (no file-system call), as the start does over the whole library; on any thread.
QStringList dossiersDesChemins(const QStringList& chemins);

} // namespace DossiersDEcritureOublies
