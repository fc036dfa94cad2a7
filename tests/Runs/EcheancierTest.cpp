// SPDX-License-Identifier: GPL-3.0-or-later
#include "Runs/Echeancier.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

// Checks that a scheduler with its own thread runs work in the order of its moments, whatever the
// order it was handed in, keeps the order of arrival for equal moments, and forgets what is still
// waiting when it is destroyed.
TEST(ASchedulerOnItsOwnThread, runsWorkOneAtATimeInTheOrderOfItsMomentsAndDropsWhatIsLeftAtTheEnd)
{
    std::mutex verrou;
    std::vector<int> ordre;
    std::set<std::thread::id> fils;
    std::promise<void> fini;
    bool abandonneeLancee = false;
    {
        auto echeancier = Echeancier::surUnFilDedie();
        const auto t0 = echeancier->maintenant();
        auto noter = [&](int n) {
            return [&, n] {
                std::lock_guard garde(verrou);
                ordre.push_back(n);
                fils.insert(std::this_thread::get_id());
            };
        };
        echeancier->programmer(t0 + 60ms, [&, derniere = noter(4)] {
            derniere();
            fini.set_value();
        });
        echeancier->programmer(t0 + 30ms, noter(2));
        echeancier->programmer(t0 - 1s, noter(1)); // already due
        echeancier->programmer(t0 + 30ms, noter(3)); // same moment: after the one that came first
        echeancier->programmer(t0 + 1h, [&] { abandonneeLancee = true; });
        // Waits for the last of the four. Leaving the block then destroys the scheduler with the
        // one-hour work pending, before the results are read without the lock.
        ASSERT_EQ(fini.get_future().wait_for(30s), std::future_status::ready);
    }
    EXPECT_EQ(ordre, (std::vector<int>{1, 2, 3, 4}));
    ASSERT_EQ(fils.size(), 1u);
    EXPECT_NE(*fils.begin(), std::this_thread::get_id());
    EXPECT_FALSE(abandonneeLancee);
}
