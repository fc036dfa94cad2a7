// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DossiersDeTest.h"

#include <QTemporaryDir>

void redirigerLesDossiers(const QTemporaryDir& racine)
{
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(name, (racine.path() + QLatin1Char('/') + QLatin1String(name)).toUtf8());
    qputenv("TMPDIR", racine.path().toUtf8());
}
