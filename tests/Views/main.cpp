// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/ThumbnailCache.h"
#include "support/DossiersDeTest.h"
#include "support/EtatDeDepart.h"

#include <QApplication>
#include <QCursor>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <unistd.h>

// The views' tests need a widget application, with the web engine prepared before it is made.
int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    redirigerLesDossiers(home);
    // The web engine's sandbox refuses to run as root (containers, CI).
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Widget tests run offscreen, the test discovery of the build included.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A test that moves the pointer would leave it over the widgets of the next one, which would
    // then see it enter them.
    installerLEtatDeDepartParTest([depart = QCursor::pos()] { QCursor::setPos(depart); });
    const int resultat = RUN_ALL_TESTS();
    // Thumbnail reads still running when the last test ended finish before the program does, and
    // the tasks awaiting them end and free what they hold (else the leak check reports them).
    ThumbnailCache::queue().waitForDone();
    QThreadPool::globalInstance()->waitForDone();
    for (int tour = 0; tour < 3; ++tour) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    return resultat;
}
