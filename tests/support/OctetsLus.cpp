// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/OctetsLus.h"

#include <QFile>
#include <QList>

// Looks through the lines of /proc/self/io for "rchar:" and parses the number after those six
// characters.
qint64 octetsLus()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& ligne : io.readAll().split('\n'))
        if (ligne.startsWith("rchar:"))
            return ligne.mid(6).trimmed().toLongLong();
    return -1;
}
