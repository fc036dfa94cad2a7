// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Threads/FileDAppels.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

// Workers post while the main thread keeps turning its loop: every call runs on the main thread,
// each worker's calls in the order it posted them, and each call sees what its worker wrote
// before posting (the values travel in the calls, written on the workers' threads).
TEST(ACallQueue, runsEveryCallOnItsThreadInTheOrderEachWorkerPostedThem)
{
    constexpr int ouvriers = 4;
    constexpr int parOuvrier = 500;
    FileDAppels file;
    const auto principal = std::this_thread::get_id();
    std::vector<std::vector<int>> recus(ouvriers);
    int horsDuFil = 0;
    std::atomic<int> finis{0};
    std::vector<std::jthread> fils;
    for (int o = 0; o < ouvriers; ++o)
        fils.emplace_back([&, o] {
            for (int n = 0; n < parOuvrier; ++n) {
                auto valeur = std::make_unique<int>(n);
                file.poster([&, o, valeur = std::shared_ptr<int>(std::move(valeur))] {
                    horsDuFil += std::this_thread::get_id() != principal;
                    recus[size_t(o)].push_back(*valeur);
                });
            }
            ++finis;
        });
    QElapsedTimer attente;
    attente.start();
    auto tousRecus = [&] {
        size_t total = 0;
        for (const auto& r : recus)
            total += r.size();
        return total == size_t(ouvriers * parOuvrier);
    };
    while ((finis < ouvriers || !tousRecus()) && !attente.hasExpired(30'000))
        QCoreApplication::processEvents();
    fils.clear();

    EXPECT_EQ(horsDuFil, 0);
    std::vector<int> attendus(parOuvrier);
    for (int n = 0; n < parOuvrier; ++n)
        attendus[size_t(n)] = n;
    for (const auto& r : recus)
        EXPECT_EQ(r, attendus);
}

TEST(ACallQueue, dropsTheCallsStillWaitingWhenItGoes)
{
    int appels = 0;
    auto file = std::make_unique<FileDAppels>();
    std::thread([&] {
        file->poster([&] { ++appels; });
        file->poster([&] { ++appels; });
    }).join();
    file.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(appels, 0);

    // A queue posted to from its own thread waits for the next turn too.
    FileDAppels suivante;
    suivante.poster([&] { ++appels; });
    EXPECT_EQ(appels, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(appels, 1);
}
