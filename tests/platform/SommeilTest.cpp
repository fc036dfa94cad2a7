// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Threads/Sommeil.h"
#include "platform/Threads/Annulation.h"

#include "support/FinDeTache.h"
#include "support/HorlogeFactice.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;

namespace {

// A request that fails `echecs` times, retried after 2, 4 and 8 s, at most three times; each try
// notes the clock's time. True when a try succeeded.
QCoro::Task<bool> essayer(Horloge& horloge, std::stop_token jeton, int echecs, QList<Horloge::Duree>& essais)
{
    // Tries are noted as time since this instant, so the expected lists can start at 0 whatever
    // the clock shows.
    const Horloge::Instant debut = horloge.maintenant();
    // The closing 0 ms is an end mark, not a wait: it gives the fourth try its turn and then
    // leaves the loop.
    for (const Horloge::Duree attente : {2000ms, 4000ms, 8000ms, 0ms}) {
        essais.push_back(std::chrono::duration_cast<Horloge::Duree>(horloge.maintenant() - debut));
        // The try just noted is already counted. With two failures, sizes 1 and 2 do not pass and
        // size 3 does, at 2 + 4 = 6 s.
        if (essais.size() > echecs)
            co_return true;
        if (attente == 0ms)
            break;
        // A stop makes this await throw TacheAnnulee, which leaves the loop and ends the task
        // without a result.
        co_await dormir(attente, jeton, horloge);
    }
    co_return false;
}

struct Cas {
    int echecs;
    QList<Horloge::Duree> essais;
    bool reussi;
};

} // namespace

TEST(ASleep, letsAFakeClockPlayARetryScheduleOfTwoFourAndEightSecondsAtOnce)
{
    const Cas cas[] = {
        {0, {0ms}, true},
        {2, {0ms, 2s, 6s}, true},
        {3, {0ms, 2s, 6s, 14s}, true},
        {7, {0ms, 2s, 6s, 14s}, false},
    };
    for (const auto& [echecs, attendus, reussi] : cas) {
        HorlogeFactice horloge;
        QList<Horloge::Duree> essais;
        // The task starts at once and runs to its first sleep, so the first try is noted before
        // the clock moves. It keeps references to the clock and the list, which must outlive it.
        auto tache = essayer(horloge, {}, echecs, essais);
        if (echecs > 0) {
            // One millisecond short of the first wait: the second try must not have happened yet.
            horloge.avancer(1999ms);
            EXPECT_EQ(essais.size(), 1) << echecs;
        }
        // One step covers the whole 14 s schedule. The clock must still wake each sleeper at its
        // due time, or the later tries would be noted at the end of the step and not at 2, 6 and
        // 14 s.
        horloge.avancer(60s);
        ASSERT_TRUE(tache.isReady()) << echecs;
        EXPECT_EQ(finDe(tache), reussi) << echecs;
        EXPECT_EQ(essais, attendus) << echecs;
        EXPECT_EQ(horloge.alarmesArmees(), 0) << echecs;
    }
}

TEST(ASleep, endsWhenItsTaskIsStoppedAndTheTaskSeesTheCancellationAtThatAwait)
{
    HorlogeFactice horloge;
    std::stop_source arret;
    QList<Horloge::Duree> essais;
    auto tache = essayer(horloge, arret.get_token(), 7, essais);
    horloge.avancer(3s); // second try done, asleep until 6 s
    ASSERT_EQ(essais.size(), 2);

    std::thread([&] { arret.request_stop(); }).join(); // from another thread, as a stop flag may be
    // The stop came from another thread, so the event loop may have to turn before the task
    // resumes here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tache.isReady(); }, 60000));
    // The clock still stands at 3 s, short of the alarm due at 6 s: it was the stop that ended the
    // sleep.
    EXPECT_EQ(horloge.ecoule(), 3s);
    EXPECT_EQ(horloge.alarmesArmees(), 0);
    EXPECT_THROW(finDe(tache), TacheAnnulee);
    horloge.avancer(60s);
    EXPECT_EQ(essais.size(), 2);
}

TEST(ASleep, throwsWithoutSuspendingWhenTheStopCameBeforeIt)
{
    HorlogeFactice horloge;
    std::stop_source arret;
    arret.request_stop();
    QList<Horloge::Duree> essais;
    auto tache = essayer(horloge, arret.get_token(), 7, essais);
    EXPECT_TRUE(tache.isReady());
    EXPECT_EQ(horloge.alarmesArmees(), 0);
    EXPECT_THROW(finDe(tache), TacheAnnulee);
    // The first try is made all the same, because the stop is noticed at the sleep and not at the
    // start of the task.
    EXPECT_EQ(essais.size(), 1);
}

TEST(ASleep, onTheSystemClockResumesOnTheMainThreadAfterItsDuration)
{
    const auto debut = std::chrono::steady_clock::now();
    // The lambda captures nothing, and must not: it is destroyed at the end of this statement
    // while its coroutine is still asleep, so a capture would be read after its end.
    auto tache = []() -> QCoro::Task<QThread*> {
        co_await dormir(20ms);
        co_return QThread::currentThread();
    }();
    EXPECT_FALSE(tache.isReady());
    EXPECT_EQ(finDe(tache), QCoreApplication::instance()->thread());
    EXPECT_GE(std::chrono::steady_clock::now() - debut, 20ms);
}

TEST(ALinkedCancellation, stopsWithItsParentButNeverStopsTheParent)
{
    std::stop_source parent;
    AnnulationLiee enfant(parent.get_token());
    AnnulationLiee soeur(parent.get_token());
    // Cancelling one child must reach neither the parent nor the other child; the parent's stop
    // further down reaches the children.
    soeur.annuler();
    EXPECT_FALSE(parent.stop_requested());
    EXPECT_FALSE(enfant.estAnnulee());
    parent.request_stop();
    EXPECT_TRUE(enfant.estAnnulee());
    EXPECT_THROW(verifierLAnnulation(enfant.jeton()), TacheAnnulee);

    AnnulationLiee tardive(parent.get_token()); // made after the parent's stop
    EXPECT_TRUE(tardive.estAnnulee());
    // Without a parent there is nothing to inherit, so the check passes until annuler() is called
    // on the object itself.
    AnnulationLiee seule;
    EXPECT_NO_THROW(verifierLAnnulation(seule.jeton()));
}
