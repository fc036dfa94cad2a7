// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DossiersDeTest.h"
#include "support/EtatDeDepart.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

// The start's tests run the program's own window: a widget application, with the web engine
// prepared before it is made, offscreen, and a session bus address where nothing listens, so that
// the program's start never reaches a copy of the program or a keyring of the desktop the tests
// run on (the tests that need a bus start one of their own).
int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    redirigerLesDossiers(home);
    qputenv("DBUS_SESSION_BUS_ADDRESS",
        QString(QStringLiteral("unix:path=") + home.filePath(QStringLiteral("pas-de-bus"))).toUtf8());
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    installerLEtatDeDepartParTest();
    return RUN_ALL_TESTS();
}
