// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Files/Fichiers.h"

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

namespace Fichiers {

// Wraps two Linux calls on paths: lstat(), which does not follow a final link, and renameat2(),
// which checks for a taken name and renames in one atomic step.
bool existe(const QString& chemin)
{
    struct stat infos {};
    return ::lstat(QFile::encodeName(chemin).constData(), &infos) == 0;
}

bool deplacerSansEcraser(const QString& source, const QString& destination)
{
    return ::renameat2(AT_FDCWD, QFile::encodeName(source).constData(), AT_FDCWD,
               QFile::encodeName(destination).constData(), RENAME_NOREPLACE)
        == 0;
}

} // namespace Fichiers
