// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

// Puts the process in a fixed time zone for the tests that read local dates: EXIF dates and XMP
// dates without a zone are local times of this machine.
inline void fixerLeFuseau()
{
    qputenv("TZ", QByteArray("Europe/Paris"));
    tzset();
}
