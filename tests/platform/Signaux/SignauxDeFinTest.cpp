// SPDX-License-Identifier: GPL-3.0-or-later
// The signals that ask the program to end reach it through its loop, and end it no longer on the
// spot, while the object lives; once it goes, what handled them before does again.
#include "platform/Signaux/SignauxDeFin.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>

#include <unistd.h>

namespace {

std::atomic<int> recuAvant{0};
extern "C" void gestionnaireDAvant(int numero)
{
    recuAvant.store(numero);
}

} // namespace

TEST(TheSignalsToEnd, reachTheLoopOncePerSignalAndLeaveTheProcessRunning)
{
    SignauxDeFin signaux;
    ASSERT_TRUE(signaux.actifs());
    QSignalSpy recus(&signaux, &SignauxDeFin::recu);
    for (const int signal : SignauxDeFin::signaux)
        ASSERT_EQ(::kill(::getpid(), signal), 0);
    // Nothing before the loop turns: the handler only wrote.
    EXPECT_EQ(recus.size(), 0);
    for (int tour = 0; tour < 200 && recus.size() < 3; ++tour)
        recus.wait(50);
    ASSERT_EQ(recus.size(), 3);
    QList<int> numeros;
    for (const QList<QVariant>& recu : recus)
        numeros << recu.at(0).toInt();
    std::sort(numeros.begin(), numeros.end());
    QList<int> attendus(SignauxDeFin::signaux.begin(), SignauxDeFin::signaux.end());
    std::sort(attendus.begin(), attendus.end());
    EXPECT_EQ(numeros, attendus);
    EXPECT_EQ(SignauxDeFin::nom(SIGTERM), QStringLiteral("SIGTERM"));
}

TEST(TheSignalsToEnd, goBackToTheirFormerHandlersOnceTheObjectGoes)
{
    struct sigaction avant {};
    avant.sa_handler = gestionnaireDAvant;
    sigemptyset(&avant.sa_mask);
    struct sigaction remis {};
    ASSERT_EQ(::sigaction(SIGHUP, &avant, &remis), 0);
    {
        SignauxDeFin signaux;
        ASSERT_TRUE(signaux.actifs());
        // A second one at the same time takes nothing over.
        SignauxDeFin second;
        EXPECT_FALSE(second.actifs());
        ASSERT_EQ(::kill(::getpid(), SIGHUP), 0);
        EXPECT_EQ(recuAvant.load(), 0);
        QSignalSpy recus(&signaux, &SignauxDeFin::recu);
        EXPECT_TRUE(recus.wait(10'000));
    }
    ASSERT_EQ(::kill(::getpid(), SIGHUP), 0);
    EXPECT_EQ(recuAvant.load(), SIGHUP);
    // A later object answers again, with nothing left over from the one before.
    {
        SignauxDeFin encore;
        ASSERT_TRUE(encore.actifs());
        QSignalSpy recus(&encore, &SignauxDeFin::recu);
        EXPECT_FALSE(recus.wait(100));
    }
    ::sigaction(SIGHUP, &remis, nullptr);
}
