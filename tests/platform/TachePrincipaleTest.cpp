// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Threads/TachePrincipale.h"
#include "platform/Threads/FilPrincipal.h"
#include "platform/Threads/Sommeil.h"
#include "platform/Threads/SurUnFil.h"

#include "support/FinDeTache.h"
#include "support/HorlogeFactice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <semaphore>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Gives the thread the application object lives on, which the tests compare with the thread a
// piece of code ran on. A QCoreApplication must exist before the call, since instance() is null
// without one.
QThread* filPrincipal()
{
    return QCoreApplication::instance()->thread();
}

} // namespace

TEST(AMainThreadTask, awaitsWorkOnAWorkerWhileTheMainLoopRunsAndResumesOnTheMainThread)
{
    std::latch laBoucleTourne(1);
    QThread* filDuTravail = nullptr;
    // The body takes the locals above by reference, so it has to end before the test returns;
    // finDe(tache) below waits for that.
    TachePrincipale<QThread*> tache([&](std::stop_token) -> QCoro::Task<QThread*> {
        // The worker waits for a call queued on the main loop: the await must not block it.
        FilPrincipal::plusTard([&] { laBoucleTourne.count_down(); });
        filDuTravail = co_await surUnFil([&] {
            // Holds the worker until the queued call has run. If the await blocked the main
            // thread, the count would stay at 1 and the worker would never come back.
            laBoucleTourne.wait();
            return QThread::currentThread();
        });
        // Evaluated after the await, so the result names the thread the body resumed on, while
        // filDuTravail keeps the one the work ran on.
        co_return QThread::currentThread();
    });
    // The main loop has not turned since the task was built, so the latch is still closed and the
    // worker cannot have returned.
    EXPECT_FALSE(tache.estFinie());
    EXPECT_EQ(finDe(tache), filPrincipal());
    EXPECT_NE(filDuTravail, filPrincipal());
    EXPECT_NE(filDuTravail, nullptr);
}

TEST(AMainThreadTask, receivesTheExceptionOfItsWorkerAtTheAwaitAndPassesItToWhoAwaitsIt)
{
    TachePrincipale<int> tache([](std::stop_token) -> QCoro::Task<int> {
        // The explicit int is needed: a lambda that only throws would be deduced as returning
        // void, and the co_return would have no value to pass on.
        co_return co_await surUnFil([]() -> int { throw std::runtime_error("disque plein"); });
    });
    TachePrincipale<QString> lecteur([&](std::stop_token) -> QCoro::Task<QString> {
        try {
            co_await tache;
        } catch (const std::runtime_error& e) {
            co_return QString::fromUtf8(e.what());
        }
        co_return QString();
    });
    EXPECT_EQ(finDe(lecteur), QStringLiteral("disque plein"));
    EXPECT_TRUE(tache.estFinie());
    // Ending in an exception counts as finished but not as cancelled. The exception stays with the
    // task: lecteur has already caught it once, and finDe still throws it again.
    EXPECT_FALSE(tache.aEteAnnulee());
    EXPECT_THROW(finDe(tache), std::runtime_error);
}

TEST(AMainThreadTask, cancelledWhileAStepRunsFinishesThatStepAndStartsNoFurtherOne)
{
    QList<int> etapes; // main thread only
    std::atomic<bool> laDeuxiemeTourne = false;
    std::atomic<bool> arretVuParLeTravail = false;
    // Starts at 0, so step 1 blocks in acquire() until the test releases it. That places the
    // cancellation inside a running step whatever the speed of the threads.
    std::binary_semaphore reprendre(0);
    TachePrincipale<void> tache([&](std::stop_token jeton) -> QCoro::Task<void> {
        for (int i = 0; i < 5; ++i) {
            // The task's own token goes to surUnFil as last argument, and the work receives a
            // token as its parameter; line by line, that is how annuler() becomes visible to code
            // on the worker.
            const int faite = co_await surUnFil(
                [&, i](std::stop_token jetonDuTravail) {
                    if (i == 1) {
                        laDeuxiemeTourne = true;
                        reprendre.acquire();
                        arretVuParLeTravail = jetonDuTravail.stop_requested();
                    }
                    return i;
                },
                jeton);
            // Still reached for step 1 although the stop came during it. The stop takes effect at
            // the next step, so etapes ends as {0, 1} and 2 is never added.
            etapes.push_back(faite);
        }
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return laDeuxiemeTourne.load(); }, 60000));
    // Must come before release(): the other way round, the step could read stop_requested() before
    // the stop was asked and see false.
    tache.annuler();
    reprendre.release();

    EXPECT_THROW(finDe(tache), TacheAnnulee);
    EXPECT_TRUE(tache.aEteAnnulee());
    EXPECT_TRUE(arretVuParLeTravail);
    EXPECT_EQ(etapes, (QList<int>{0, 1}));
}

TEST(AMainThreadTask, whoseHandleIsDroppedIsCancelledAndKeepsItsBodyUntilItEnds)
{
    HorlogeFactice horloge;
    auto temoin = std::make_shared<int>(0);
    std::weak_ptr<int> faible = temoin;
    {
        TachePrincipale<void> tache([&horloge, temoin](std::stop_token jeton) -> QCoro::Task<void> {
            try {
                // An hour on a clock this test does not advance, so it is the stop, sent when the
                // handle goes, that ends the sleep.
                co_await dormir(1h, jeton, horloge);
            } catch (const TacheAnnulee&) {
                ++*temoin; // the capture is still there
                throw;
            }
        });
        // Drops the test's own share, so from here on faible tells whether the task still holds
        // its capture.
        temoin.reset();
    }
    EXPECT_FALSE(faible.expired());
    // Destroying the handle did not wait for the body: its end comes while qWaitFor turns the
    // loop. The 60 seconds are a limit, not a delay.
    ASSERT_TRUE(QTest::qWaitFor([&] { return faible.expired(); }, 60000));
    EXPECT_EQ(horloge.alarmesArmees(), 0);
}

TEST(AMainThreadTask, thatYieldsLetsTheMainLoopRunWhatWaitsBeforeItGoesOn)
{
    QStringList ordre;
    // Queued before the task is built, hence ahead of the resumption that ceder() asks for.
    FilPrincipal::plusTard([&] { ordre.push_back(QStringLiteral("en file")); });
    TachePrincipale<void> tache([&](std::stop_token) -> QCoro::Task<void> {
        ordre.push_back(QStringLiteral("avant"));
        co_await ceder();
        ordre.push_back(QStringLiteral("après"));
    });
    // Building the task runs its body at once up to the first suspension, so "avant" is there
    // before the loop has turned.
    EXPECT_EQ(ordre, QStringList{QStringLiteral("avant")});
    finDe(tache);
    EXPECT_EQ(ordre, (QStringList{QStringLiteral("avant"), QStringLiteral("en file"), QStringLiteral("après")}));
}

TEST(AMainThreadTask, thatWorksInSlicesLetsTheTimersThatFellDueRunBeforeItsNextSlice)
{
    // A beat every millisecond (a repaint, a typing delay) while a task works in slices of 3 ms,
    // under the main loop as the program runs it: the beat runs after each slice.
    QTimer battement;
    battement.setTimerType(Qt::PreciseTimer);
    battement.setInterval(1);
    int battements = 0;
    QObject::connect(&battement, &QTimer::timeout, [&] { ++battements; });
    constexpr int tranches = 10;
    std::vector<int> avantChaqueTranche;
    QEventLoop boucle;
    TachePrincipale<void> tache([&](std::stop_token) -> QCoro::Task<void> {
        for (int i = 0; i < tranches; ++i) {
            co_await ceder();
            // Notes how many beats had run when the slice began; two equal neighbours mean that no
            // beat came between those slices.
            avantChaqueTranche.push_back(battements);
            QElapsedTimer chrono;
            chrono.start();
            // Keeps the main thread busy for 3 ms, three timer intervals, so a beat is due when
            // the slice ends.
            while (chrono.nsecsElapsed() < 3'000'000) {
            }
        }
        // Cannot come before exec(): the body stopped at its first ceder() during construction and
        // goes on only once the loop turns. A quit() before exec() would have no effect.
        boucle.quit();
    });
    battement.start();
    boucle.exec();
    ASSERT_EQ(avantChaqueTranche.size(), std::size_t(tranches));
    int sansBattement = 0;
    // Compares each slice with the one before: counts 0, 1, 2, 2, 3 would give one slice without a
    // beat, the most that is accepted.
    for (std::size_t i = 1; i < avantChaqueTranche.size(); ++i)
        sansBattement += avantChaqueTranche[i] == avantChaqueTranche[i - 1] ? 1 : 0;
    EXPECT_LE(sansBattement, 1);
}

TEST(AMainThreadTask, thatYieldsWithOthersGoesOnWithThemInTheLoopsNextTurn)
{
    // Tasks that yielded together go on at the next turn of the loop, each of them (a test that
    // turns the loop once to let them go on relies on it).
    int reprises = 0;
    // Keeps the handles until the check, because a dropped handle cancels its task.
    std::vector<std::unique_ptr<TachePrincipale<void>>> taches;
    for (int i = 0; i < 5; ++i)
        taches.push_back(std::make_unique<TachePrincipale<void>>([&](std::stop_token) -> QCoro::Task<void> {
            co_await ceder();
            ++reprises;
        }));
    // A single turn has to wake all five; resuming one task per turn would leave reprises at 1.
    QCoreApplication::processEvents();
    EXPECT_EQ(reprises, 5);
}

TEST(AMainThreadTask, thatRunsALoopOfItsOwnLetsTheTasksThatYieldedAfterItGoOnInIt)
{
    // A task woken from its yield opens a loop of its own (a dialog's) that waits for another
    // task, which yielded after it.
    QEventLoop boucleDuDialogue;
    bool autreReprise = false;
    bool vueDansLeDialogue = false;
    TachePrincipale<void> dialogue([&](std::stop_token) -> QCoro::Task<void> {
        co_await ceder();
        // A way out after 10 seconds: if autre is not resumed inside this loop, the loop still
        // ends and the flag stays false.
        QTimer::singleShot(10'000, &boucleDuDialogue, &QEventLoop::quit);
        boucleDuDialogue.exec();
        // Copied as soon as the inner loop returns, so a resumption of autre that came later, in
        // the outer loop, would not count.
        vueDansLeDialogue = autreReprise;
    });
    TachePrincipale<void> autre([&](std::stop_token) -> QCoro::Task<void> {
        co_await ceder();
        autreReprise = true;
        boucleDuDialogue.quit();
    });
    finDe(dialogue);
    finDe(autre);
    EXPECT_TRUE(vueDansLeDialogue);
}

TEST(WorkOnAWorker, thatWasStoppedBeforeItStartedNeverRuns)
{
    std::stop_source arret;
    arret.request_stop();
    std::atomic<int> executions = 0;
    QFuture<void> futur = surUnFil([&] { ++executions; }, arret.get_token());
    EXPECT_TRUE(futur.isFinished());
    EXPECT_THROW(finDe(futur), TacheAnnulee);

    // Stopped while waiting for a busy pool.
    QThreadPool reserve;
    // With one thread, occupe holds the whole pool and enAttente has to stay queued.
    reserve.setMaxThreadCount(1);
    std::binary_semaphore libre(0);
    std::stop_source arretDiffere;
    QFuture<void> occupe = surLaReserve(reserve, [&] { libre.acquire(); });
    QFuture<void> enAttente = surLaReserve(
        reserve, [&] { ++executions; }, arretDiffere.get_token());
    // Asked before the thread is freed; after release() the queued work could already have started
    // and raised executions.
    arretDiffere.request_stop();
    libre.release();
    finDe(occupe);
    EXPECT_THROW(finDe(enAttente), TacheAnnulee);
    EXPECT_EQ(executions, 0);
}
