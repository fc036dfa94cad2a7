// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DossiersDeTest.h"
#include "support/EtatDeDepart.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

// Every test program gets an application object (for queued calls on the main thread) and its
// own XDG folders, so that nothing a test writes lands in the user's real folders.
int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    redirigerLesDossiers(home);
    QCoreApplication app(argc, argv);
    // The shared pool's threads live as long as the program: a thread that expires puts itself on
    // the pool's list under the pool's own lock, which ThreadSanitizer does not see, and the list
    // freed at exit would read as a race with it.
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    ::testing::InitGoogleTest(&argc, argv);
    installerLEtatDeDepartParTest();
    return RUN_ALL_TESTS();
}
