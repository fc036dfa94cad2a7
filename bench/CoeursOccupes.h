// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <sched.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

// The processors this program may not use (taskset), kept busy while the object lives when
// PICTAVO_BANC_COEURS_OCCUPES=1: one thread on each of them, reading and writing memory of its
// own without a pause, as a machine doing other work would. A benchmark pinned to two cores then
// runs beside the load it is stated for, its caches and memory shared. Without the variable, or
// with every processor the program's, it does nothing.
class CoeursOccupes {
public:
    CoeursOccupes()
    {
        if (qEnvironmentVariableIntValue("PICTAVO_BANC_COEURS_OCCUPES") != 1)
            return;
        cpu_set_t permis;
        CPU_ZERO(&permis);
        if (sched_getaffinity(0, sizeof(permis), &permis) != 0)
            return;
        const int nombre = int(std::thread::hardware_concurrency());
        for (int coeur = 0; coeur < nombre && coeur < CPU_SETSIZE; ++coeur)
            if (!CPU_ISSET(coeur, &permis))
                fils.emplace_back([this, coeur] { occuper(coeur); });
    }
    ~CoeursOccupes()
    {
        arret.store(true);
        for (std::thread& fil : fils)
            fil.join();
    }
    CoeursOccupes(const CoeursOccupes&) = delete;
    CoeursOccupes& operator=(const CoeursOccupes&) = delete;

    [[nodiscard]] int nombre() const { return int(fils.size()); }

private:
    void occuper(int coeur)
    {
        cpu_set_t seul;
        CPU_ZERO(&seul);
        CPU_SET(coeur, &seul);
        // Outside the program's own set: the thread leaves it, or stops when it may not.
        if (sched_setaffinity(0, sizeof(seul), &seul) != 0)
            return;
        // 8 MiB, past a core's share of the caches.
        std::vector<std::uint64_t> memoire(std::size_t(1) << 20, 1);
        std::uint64_t somme = 0;
        while (!arret.load(std::memory_order_relaxed))
            for (std::size_t i = 0; i < memoire.size(); i += 8) {
                somme += memoire[i];
                memoire[i] = somme;
            }
    }

    std::atomic<bool> arret{false};
    std::vector<std::thread> fils;
};
