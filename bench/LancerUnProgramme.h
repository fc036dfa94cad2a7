// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QStringList>

// Runs an outside program (ImageMagick, exiftool) that makes a benchmark's inputs; true when it
// ended normally with status 0 within ten minutes.
inline bool lancer(const QString& programme, const QStringList& arguments)
{
    QProcess processus;
    processus.start(programme, arguments);
    return processus.waitForFinished(600000) && processus.exitStatus() == QProcess::NormalExit
        && processus.exitCode() == 0;
}
