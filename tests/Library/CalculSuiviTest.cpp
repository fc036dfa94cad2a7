// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Photos/CalculSuivi.h"
#include "Library/Photos/SignalDeCalcul.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace {

// Observable inputs of the computations, and a memo whose value is the sum of what it read.
struct AMemo : ::testing::Test {
    SignalDeCalcul a;
    SignalDeCalcul b;
    CalculSuivi<int, qint64> memo;
    int appelsDIncrement = 0;

    qint64 lireA(int cle)
    {
        return memo.valeur(cle, [&] { return a.tours() * 100 + cle; });
    }
    qint64 lireB(int cle)
    {
        return memo.valeur(cle, [&] { return b.tours() * 100 + cle; });
    }
    // Derives the new value from the kept one while it reads `b`; gives up when `accepter` is false.
    qint64 lireAvecIncrement(int cle, bool accepter) { return lireAvecIncrement(memo, cle, accepter); }
    qint64 lireAvecIncrement(CalculSuivi<int, qint64>& m, int cle, bool accepter)
    {
        return m.valeur(
            cle, [&] { return a.tours() * 100 + cle; },
            [&](int ancienneCle, qint64 ancienne) -> std::optional<qint64> {
                ++appelsDIncrement;
                if (!accepter)
                    return std::nullopt;
                return ancienne - ancienneCle + cle + b.tours() * 1000;
            });
    }
    static void dansUnAutreFil(SignalDeCalcul& source)
    {
        std::thread([&] { source.avancer(); }).join();
    }
};

} // namespace

TEST(ASignalDeCalcul, notifiesOnlyWhenItsCountReallyChanges)
{
    SignalDeCalcul signal;
    int notifications = 0;
    auto suivre = [&] { suivreLesChangements([&] { (void)signal.tours(); }, [&] { ++notifications; }); };

    suivre();
    signal.setTours(0);
    EXPECT_EQ(notifications, 0);
    signal.setTours(4);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(signal.tours(), 4);

    suivre();
    signal.avancer();
    EXPECT_EQ(notifications, 2);
    EXPECT_EQ(signal.tours(), 5);
}

TEST_F(AMemo, computesOnceForTheSameKeyWhileNothingItReadChanges)
{
    EXPECT_EQ(lireA(7), 7);
    EXPECT_EQ(lireA(7), 7);
    EXPECT_EQ(memo.calculs(), 1);
    EXPECT_EQ(memo.version(), 1);
    EXPECT_EQ(memo.generation(), 1);
    EXPECT_TRUE(memo.juste());
    EXPECT_EQ(memo.signal().tours(), 0);

    // Another key is another computation.
    EXPECT_EQ(lireA(8), 8);
    EXPECT_EQ(memo.calculs(), 2);
    EXPECT_EQ(memo.cle(), 8);
}

TEST_F(AMemo, goesStaleAtOnceWhenTheMainThreadChangesWhatItReadAndRecomputesForTheSameKey)
{
    lireA(7);
    a.avancer();
    EXPECT_FALSE(memo.juste());
    EXPECT_EQ(memo.signal().tours(), 1);
    // One invalidation per computation, however many changes follow.
    a.avancer();
    EXPECT_EQ(memo.signal().tours(), 1);

    EXPECT_EQ(lireA(7), 207);
    EXPECT_EQ(memo.calculs(), 2);
    EXPECT_TRUE(memo.juste());

    // The new computation is tracked in turn.
    a.avancer();
    EXPECT_FALSE(memo.juste());
    EXPECT_EQ(memo.signal().tours(), 2);
}

TEST_F(AMemo, tellsItsReadersWhenItsValueGoesStale)
{
    lireA(1);
    // A hit reads nothing but the memo's signal: the reader hears of the change through it.
    int redessins = 0;
    suivreLesChangements([&] { lireA(1); }, [&] { ++redessins; });
    ASSERT_EQ(memo.calculs(), 1);
    EXPECT_EQ(redessins, 0);
    a.avancer();
    EXPECT_EQ(redessins, 1);
}

TEST_F(AMemo, ignoresChangesOfWhatOnlyAnEarlierComputationRead)
{
    lireA(1);
    lireB(2);
    a.avancer();
    EXPECT_TRUE(memo.juste());
    EXPECT_EQ(memo.signal().tours(), 0);
    EXPECT_EQ(lireB(2), 2);
    EXPECT_EQ(memo.calculs(), 2);
}

TEST_F(AMemo, isInvalidatedByAWorkerThreadOnlyWhenTheMainLoopRunsTheQueuedWork)
{
    lireA(3);
    dansUnAutreFil(a);
    EXPECT_TRUE(memo.juste());
    EXPECT_EQ(memo.signal().tours(), 0);

    QCoreApplication::processEvents();
    EXPECT_FALSE(memo.juste());
    EXPECT_EQ(memo.signal().tours(), 1);
    EXPECT_EQ(lireA(3), 103);
}

TEST_F(AMemo, ignoresALateNotificationOfAnOlderComputation)
{
    lireA(1);
    dansUnAutreFil(a); // queued for the first computation
    lireB(2);          // a new computation starts before the main loop turns
    QCoreApplication::processEvents();
    EXPECT_TRUE(memo.juste());
    EXPECT_EQ(memo.signal().tours(), 0);
    EXPECT_EQ(memo.generation(), 2);
}

TEST(AMemoThatIsGone, ignoresAnInvalidationQueuedBeforeItWent)
{
    SignalDeCalcul source;
    {
        CalculSuivi<int, qint64> memo;
        memo.valeur(1, [&] { return source.tours(); });
        std::thread([&] { source.avancer(); }).join();
    }
    QCoreApplication::processEvents();
    SUCCEED();
}

TEST_F(AMemo, derivesTheValueForANewKeyWhenTheIncrementGivesOne)
{
    EXPECT_EQ(lireAvecIncrement(1, true), 1);
    EXPECT_EQ(lireAvecIncrement(5, true), 5);
    EXPECT_EQ(appelsDIncrement, 1);
    EXPECT_EQ(memo.calculs(), 1);
    EXPECT_EQ(memo.increments(), 1);
    EXPECT_EQ(memo.version(), 2);
    EXPECT_EQ(memo.generation(), 1);
    EXPECT_EQ(memo.cle(), 5);

    // What the increment read is tracked too, and what the full computation read still is.
    b.avancer();
    EXPECT_FALSE(memo.juste());
    EXPECT_EQ(lireAvecIncrement(5, true), 5); // in full, from a alone
    EXPECT_EQ(memo.calculs(), 2);
    a.avancer();
    EXPECT_FALSE(memo.juste());
}

TEST_F(AMemo, computesInFullWhenTheIncrementGivesNothingOrTheValueIsStale)
{
    struct Cas {
        const char* nom;
        bool perime;
        bool accepter;
        int appelsAttendus;
    };
    for (const Cas& cas : {Cas{"increment gives nothing", false, false, 1}, Cas{"stale", true, true, 0}}) {
        SCOPED_TRACE(cas.nom);
        CalculSuivi<int, qint64> neuf;
        appelsDIncrement = 0;

        lireAvecIncrement(neuf, 1, cas.accepter);
        if (cas.perime)
            a.avancer();
        const qint64 attendu = a.tours() * 100 + 2;
        EXPECT_EQ(lireAvecIncrement(neuf, 2, cas.accepter), attendu);
        EXPECT_EQ(appelsDIncrement, cas.appelsAttendus);
        EXPECT_EQ(neuf.calculs(), 2);
        EXPECT_EQ(neuf.increments(), 0);
        EXPECT_EQ(neuf.generation(), 2);
        EXPECT_TRUE(neuf.juste());
    }
}
