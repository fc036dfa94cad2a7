// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/Protocols/AvecDelai.h"
#include "Sending/ErreurDEnvoi.h"

#include "support/FinDeTache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

TEST(ARequestUnderATimeLimit, givesItsValueOrItsFailureOnceItHasEnded)
{
    std::atomic<bool> fini = false;
    const int valeur = finDe(avecDelai(
        120s, [] {},
        [&] {
            std::this_thread::sleep_for(100ms);
            fini = true;
            return 42;
        }));
    EXPECT_EQ(valeur, 42);
    EXPECT_TRUE(fini);
    EXPECT_THROW(finDe(avecDelai(
                     120s, [] {}, [] { throw std::runtime_error("non"); })),
        std::runtime_error);
}

TEST(ARequestUnderATimeLimit, isInterruptedAfterTheLimitAndReportedOnceItHasEnded)
{
    std::atomic<bool> interrompue = false;
    std::atomic<bool> finie = false;
    try {
        finDe(avecDelai(
            200ms, [&] { interrompue = true; },
            [&] {
                while (!interrompue)
                    std::this_thread::sleep_for(5ms);
                std::this_thread::sleep_for(50ms);
                finie = true;
                throw std::runtime_error("coupée");
            }));
        FAIL() << "no time-out";
    } catch (const ErreurDEnvoi& erreur) {
        EXPECT_EQ(erreur, ErreurDEnvoi::sansReponse());
    }
    EXPECT_TRUE(finie);
}

} // namespace
