// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/Renommage/AccesAuDisque.h"

#include "platform/FileSystem/SystemeDeFichiers.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Answers the renaming's questions about the disk, partly through Linux system calls, and makes
// its moves through SystemeDeFichiers, on one shared object without fields that is built at the
// first call.
const AccesAuDisque& AccesAuDisque::reel()
{
    static const AccesAuDisque disque;
    return disque;
}

bool AccesAuDisque::existe(const QString& chemin) const
{
    return SystemeDeFichiers::existe(chemin);
}

bool AccesAuDisque::verrouille(const QString& chemin) const
{
    // O_NONBLOCK keeps a named pipe from blocking the open, and O_NOFOLLOW makes it fail on a
    // symbolic link, which then counts as not locked.
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    int attributs = 0;
    const bool lu = ::ioctl(fd, FS_IOC_GETFLAGS, &attributs) == 0;
    ::close(fd);
    return lu && (attributs & FS_IMMUTABLE_FL) != 0;
}

bool AccesAuDisque::dossierModifiable(const QString& dossier) const
{
    // Creating or removing an entry takes both write and search permission on the folder.
    return ::access(QFile::encodeName(dossier).constData(), W_OK | X_OK) == 0;
}

std::optional<ErreurSysteme> AccesAuDisque::deplacer(const QString& source, const QString& destination) const
{
    if (SystemeDeFichiers::deplacerSansEcraser(source, destination))
        return std::nullopt;
    return ErreurSysteme::depuisErrno(errno);
}
