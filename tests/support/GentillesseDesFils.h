// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

// The nice value of each thread of this process whose name (at most 15 characters, as the kernel
// keeps it) starts with `debut`, read from /proc.
inline QList<int> gentillesseDesFils(const QString& debut)
{
    QList<int> valeurs;
    const QDir taches(QStringLiteral("/proc/self/task"));
    for (const QString& fil : taches.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile etat(taches.filePath(fil + QStringLiteral("/stat")));
        if (!etat.open(QIODevice::ReadOnly))
            continue; // ended meanwhile
        const QByteArray ligne = etat.readAll();
        // "tid (name) state ...": the name may hold spaces and parentheses.
        const qsizetype ouverte = ligne.indexOf('(');
        const qsizetype fermee = ligne.lastIndexOf(')');
        if (ouverte < 0 || fermee < ouverte)
            continue;
        if (!QString::fromUtf8(ligne.mid(ouverte + 1, fermee - ouverte - 1)).startsWith(debut.left(15)))
            continue;
        // After the name: state (3rd field of the line), ..., nice (19th).
        const QList<QByteArray> champs = ligne.mid(fermee + 2).split(' ');
        if (champs.size() > 16)
            valeurs.append(champs[16].toInt());
    }
    return valeurs;
}
