// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/OctetsLus.h"

#include <QByteArray>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

qint64 octetsLusParLeProcessus()
{
    QFile io(u"/proc/self/io"_s);
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& ligne : io.readAll().split('\n'))
        if (ligne.startsWith("rchar:"))
            return ligne.mid(6).trimmed().toLongLong();
    return -1;
}
