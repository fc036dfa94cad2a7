// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Threads/FilPrincipal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

// Checks how work reaches the main thread: at once when called from there, through the event loop
// when called from another thread or deferred. The tests run on the main thread and turn the loop
// by hand, so they can look at the state before and after queued work runs.
TEST(TheMainThread, runsWorkAtOnceWhenAlreadyThereAndQueuesItFromElsewhere)
{
    QList<QString> ordre;
    FilPrincipal::executer([&] { ordre.push_back(QStringLiteral("direct")); });
    EXPECT_EQ(ordre, QList<QString>{QStringLiteral("direct")});

    QThread* filDuTravail = nullptr;
    // Joining first proves that the call returned without waiting for the main thread, which is
    // blocked here.
    std::thread([&] { FilPrincipal::executer([&] { filDuTravail = QThread::currentThread(); }); }).join();
    EXPECT_EQ(filDuTravail, nullptr); // not yet: it waits for the main loop
    QCoreApplication::processEvents();
    EXPECT_EQ(filDuTravail, QCoreApplication::instance()->thread());

    FilPrincipal::plusTard([&] { ordre.push_back(QStringLiteral("plus tard")); });
    EXPECT_EQ(ordre.size(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(ordre.size(), 2);
}

TEST(TheMainThread, dropsDelayedWorkWhoseContextIsGone)
{
    bool fait = false, abandonne = false;
    auto* contexte = new QObject;
    FilPrincipal::apresDelai(
        10, [&] { abandonne = true; }, contexte);
    // Same delay as the dropped work but started after it, so once this one has run the other has
    // had its chance too.
    FilPrincipal::apresDelai(10, [&] { fait = true; });
    delete contexte;
    QElapsedTimer attente;
    attente.start();
    while (!fait && attente.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_TRUE(fait);
    EXPECT_FALSE(abandonne);
}
