// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Threads/FileSerie.h"
#include "platform/Threads/TachePrincipale.h"

#include "support/FinDeTache.h"
#include "support/NumeroDuFil.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <mutex>
#include <semaphore>
#include <set>
#include <thread>
#include <vector>

TEST(ASerialQueue, runsOneItemAtATimeOnOneThreadAndKeepsTheOrderOfEachOfManyProducers)
{
    constexpr int producteurs = 8;
    constexpr int parProducteur = 300;
    FileSerie file(QStringLiteral("essai.ordre"));

    std::mutex verrou;
    std::vector<std::pair<int, int>> servis;
    std::set<int> fils;
    std::atomic<int> enCours = 0;
    std::atomic<int> auPlus = 0;
    {
        std::vector<std::jthread> fabriques;
        for (int p = 0; p < producteurs; ++p)
            fabriques.emplace_back([&, p] {
                for (int n = 0; n < parProducteur; ++n)
                    file.ajouter([&, p, n] {
                        auPlus = std::max(auPlus.load(), ++enCours);
                        {
                            std::lock_guard garde(verrou);
                            servis.push_back({p, n});
                            fils.insert(numeroDuFil());
                        }
                        --enCours;
                    });
            });
    }
    file.attendre();

    ASSERT_EQ(servis.size(), std::size_t(producteurs * parProducteur));
    EXPECT_EQ(auPlus, 1);
    ASSERT_EQ(fils.size(), 1u);
    EXPECT_NE(*fils.begin(), numeroDuFil());
    std::vector<int> suivant(producteurs, 0);
    for (const auto& [p, n] : servis)
        ASSERT_EQ(n, suivant[p]++) << "producer " << p;

    // Awaited work runs behind the work already queued, on the same thread.
    int filDeLAttente = 0;
    TachePrincipale<int> tache([&](std::stop_token) -> QCoro::Task<int> {
        filDeLAttente = co_await file.executer([] { return numeroDuFil(); });
        co_return int(servis.size());
    });
    EXPECT_EQ(finDe(tache), producteurs * parProducteur);
    EXPECT_EQ(filDeLAttente, *fils.begin());
}

TEST(ASerialQueue, runsTheWorkAlreadyQueuedBeforeItIsDestroyed)
{
    std::atomic<int> faits = 0;
    std::binary_semaphore depart(0);
    {
        FileSerie file(QStringLiteral("essai.fin"), QThread::LowPriority);
        EXPECT_EQ(file.nom(), QStringLiteral("essai.fin"));
        file.ajouter([&] { depart.acquire(); });
        for (int n = 0; n < 50; ++n)
            file.ajouter([&] { ++faits; });
        depart.release();
    }
    EXPECT_EQ(faits, 50);
}

TEST(ASerialQueue, runsItsWorkAtTheKernelsWeightForItsPriority)
{
    // Under Linux's normal scheduler Qt sets no weight for a priority: the queue sets the nice
    // value of its thread, never below the one the thread started with.
    const int auDepart = getpriority(PRIO_PROCESS, 0);
    const struct {
        QThread::Priority priorite;
        int gentillesse;
    } cas[] = {{QThread::InheritPriority, auDepart}, {QThread::NormalPriority, auDepart},
        {QThread::LowPriority, std::max(auDepart, 10)}, {QThread::LowestPriority, std::max(auDepart, 19)}};
    for (const auto& [priorite, gentillesse] : cas) {
        FileSerie file(QStringLiteral("essai.priorite"), priorite);
        int lue = -100;
        file.ajouter([&lue] { lue = getpriority(PRIO_PROCESS, 0); });
        file.attendre();
        EXPECT_EQ(lue, gentillesse) << "priority " << int(priorite);
    }
    // Or the nice value it is given, between those of the main thread and of background work.
    for (const int valeur : {3, 5, 25}) {
        FileSerie file(QStringLiteral("essai.gentillesse"), PrioriteDuFil::Gentillesse{valeur});
        int lue = -100;
        file.ajouter([&lue] { lue = getpriority(PRIO_PROCESS, 0); });
        file.attendre();
        EXPECT_EQ(lue, std::max(auDepart, std::min(valeur, 19))) << "nice value " << valeur;
    }
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), auDepart) << "the caller's thread was changed";
}

// A queue that starts at the main thread's priority and is later put below it: the work that starts
// after the change runs at the new nice value, through either way of queueing it, and a lower value
// given afterwards changes nothing (an unprivileged thread could not take it back).
TEST(ASerialQueue, runsTheWorkThatStartsAfterANewNiceValueAtThatValue)
{
    const int auDepart = getpriority(PRIO_PROCESS, 0);
    FileSerie file(QStringLiteral("essai.changement"), PrioriteDuFil::Gentillesse{0});
    const auto lue = [&file](bool executer) {
        std::atomic<int> valeur = -100;
        if (executer) {
            QFuture<void> fin = file.executer([&valeur] { valeur = getpriority(PRIO_PROCESS, 0); });
            fin.waitForFinished();
        } else {
            file.ajouter([&valeur] { valeur = getpriority(PRIO_PROCESS, 0); });
            file.attendre();
        }
        return valeur.load();
    };
    for (const bool executer : {false, true})
        EXPECT_EQ(lue(executer), auDepart) << "before, executer " << executer;
    file.donnerLaGentillesse(PrioriteDuFil::resultatAttendu);
    for (const bool executer : {true, false})
        EXPECT_EQ(lue(executer), std::max(auDepart, PrioriteDuFil::resultatAttendu.valeur))
            << "after, executer " << executer;
    file.donnerLaGentillesse(PrioriteDuFil::Gentillesse{0});
    EXPECT_EQ(lue(false), std::max(auDepart, PrioriteDuFil::resultatAttendu.valeur));
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), auDepart) << "the caller's thread was changed";
}
