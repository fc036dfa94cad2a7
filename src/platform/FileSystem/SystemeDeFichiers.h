// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtContainerFwd>
#include <QtGlobal>

class QString;

// File operations the Qt calls do not offer as such.
namespace SystemeDeFichiers {

// Whether anything at all sits at this path, a dangling symbolic link included.
bool existe(const QString& chemin);

// Whether the path leads to a regular file that can be opened for reading. Nothing here waits: a
// named pipe, a device or a socket is opened without blocking (a pipe with no writer would hold a
// plain open for ever) and answers false, as does a folder or a missing file.
bool estUnFichierOrdinaire(const QString& chemin);

// Renames `source` to `destination` and fails (errno EEXIST) rather than replace what is
// already there: plain rename() silently replaces the target on Linux. On a file system that
// refuses the no-replace rename (errno EINVAL), a file is linked under the new name, which fails
// just as well when the name is taken, and its old name is then removed. On failure errno tells
// why.
bool deplacerSansEcraser(const QString& source, const QString& destination);

// Writes all `taille` bytes to the open file, through interrupted and partial writes; 0, or the
// errno of the failure.
int toutEcrire(int descripteur, const char* donnees, qint64 taille);

// Appends the bytes of the open file `source` from `debut` to its end to the open file
// `destination`, copied by the kernel (copy_file_range, which may share the blocks) or, where it
// cannot, read and written; 0, or the errno of the failure (ENOSPC for a full disk).
int copierLaFin(int source, qint64 debut, int destination);

// Copies the bytes of the file `source` to `destination`, a file there replaced, with the source's
// permissions; 0, or the errno of the failure, after which nothing is left at `destination`.
int copier(const QString& source, const QString& destination);

// The application's own folder, $XDG_DATA_HOME/Pictavo: it holds the library store, the
// thumbnails and the rename journals. Not created here.
QString dossierDeLApplication();

// Whether the volume that holds `chemin` (a folder or a file; the nearest existing parent is
// asked) has fewer than `octets` bytes left for this user.
bool sansPlace(const QString& chemin, qint64 octets = 1);

// Whether nothing can be written at `chemin` (a file, or a folder where a file would be made):
// its volume is mounted read-only, or the user may not write there. A file also needs its folder
// writable, where its side files are made. The nearest existing parent is asked for what is missing.
bool nonInscriptible(const QString& chemin);

// Whether `chemin` is a symbolic link that leads nowhere: its target, or a link it leads to, is
// missing (a disk not plugged in, a file moved away). False for anything else, a missing path too.
bool lienSansCible(const QString& chemin);

// The mount point of the volume with the fewest bytes left for this user among those that hold
// `lieux` (folders or files; the nearest existing parent is asked); empty when none can be asked.
QString volumeLePlusPlein(const QStringList& lieux);

} // namespace SystemeDeFichiers
