// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FichierImmuable.h"

#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

bool rendreImmuable(const QString& chemin, bool immuable)
{
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int attributs = 0;
    bool fait = ::ioctl(fd, FS_IOC_GETFLAGS, &attributs) == 0;
    attributs = immuable ? (attributs | FS_IMMUTABLE_FL) : (attributs & ~FS_IMMUTABLE_FL);
    fait = fait && ::ioctl(fd, FS_IOC_SETFLAGS, &attributs) == 0;
    ::close(fd);
    return fait;
}
