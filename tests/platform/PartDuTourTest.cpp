// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Threads/PartDuTour.h"

#include "support/HorlogeFactice.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// Lets the loop turn until it is about to wait: the turn under way ends. The turns are followed
// from the first call into PartDuTour on, which a test run alone has not made yet.
void laisserLeTourFinir()
{
    const quint64 avant = PartDuTour::toursFinis();
    while (PartDuTour::toursFinis() == avant) {
        QEventLoop boucle;
        QTimer::singleShot(1, &boucle, &QEventLoop::quit);
        boucle.exec();
    }
}

// The main thread's processor time as the slices read it: moved on by the tests alone, so that
// the loop's own work between two turns counts for nothing.
std::chrono::nanoseconds processeurFactice{0};

struct ASliceOfATurn : ::testing::Test {
    ASliceOfATurn() { PartDuTour::mesurerAvec([] { return processeurFactice; }); }
    ~ASliceOfATurn() override { PartDuTour::mesurerAvec(nullptr); }

    // The turn under way uses `duree` of the processor.
    static void occuperLeProcesseur(std::chrono::nanoseconds duree) { processeurFactice += duree; }
};

struct CasDuTour {
    const char* nom;
    // The time the first slice of the turn runs, whether the loop waits after it, and how long the
    // second slice then has before its share is spent.
    Horloge::Duree premiere;
    bool attenteEntreLesDeux;
    Horloge::Duree resteALaSeconde;
};

} // namespace

// Slices whose works wake together, back to back in one turn, share that turn's budget of 3 ms;
// a turn after the loop waited gives the whole budget again.
TEST_F(ASliceOfATurn, SharesTheTurnsBudgetWithTheSlicesBeforeItInTheSameTurn)
{
    const CasDuTour cas[] = {
        {"the first slice used part of the turn", 2ms, false, 1ms},
        {"the first slice used all of it", 3ms, false, 0ms},
        {"the first slice overran", 5ms, false, 0ms},
        {"the loop waited in between", 3ms, true, 3ms},
        {"the loop waited after a short slice", 1ms, true, 3ms},
    };
    for (const CasDuTour& c : cas) {
        SCOPED_TRACE(c.nom);
        laisserLeTourFinir();
        HorlogeFactice horloge;
        const PartDuTour premiere(3ms, horloge);
        EXPECT_FALSE(premiere.epuisee());
        horloge.avancer(c.premiere);
        EXPECT_EQ(premiere.epuisee(), c.premiere >= 3ms);
        const quint64 tours = PartDuTour::toursFinis();
        if (c.attenteEntreLesDeux) {
            laisserLeTourFinir();
            EXPECT_GT(PartDuTour::toursFinis(), tours);
        }
        const PartDuTour seconde(3ms, horloge);
        if (c.resteALaSeconde > 0ms) {
            EXPECT_FALSE(seconde.epuisee());
            horloge.avancer(c.resteALaSeconde - 1ms);
            EXPECT_FALSE(seconde.epuisee());
            horloge.avancer(1ms);
        }
        EXPECT_TRUE(seconde.epuisee());
    }
}

// Work the turn did before its first slice (a page built, a paint) counts in its budget too.
TEST_F(ASliceOfATurn, CountsTheWorkTheTurnDidBeforeIt)
{
    laisserLeTourFinir();
    HorlogeFactice horloge;
    occuperLeProcesseur(4ms);
    EXPECT_TRUE(PartDuTour(3ms, horloge).epuisee());

    laisserLeTourFinir();
    occuperLeProcesseur(1ms);
    const PartDuTour part(3ms, horloge);
    horloge.avancer(1ms);
    EXPECT_FALSE(part.epuisee());
    horloge.avancer(1ms);
    EXPECT_TRUE(part.epuisee());
}
