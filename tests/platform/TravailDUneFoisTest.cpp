// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Threads/SurUnFil.h"
#include "platform/Threads/TravailDUneFois.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

// Taken by a worker, the work is refused to the thread that needs it, which waits for its end and
// then sees what the worker left; given up before anyone took it, nobody takes it any more.
TEST(UnTravailDUneFois, estFaitParLePremierQuiLePrendEtAttenduOuAbandonneParLesAutres)
{
    {
        SCOPED_TRACE("taken by a worker");
        TravailDUneFois travail;
        int resultat = 0;
        std::promise<void> prisParLeFil;
        std::promise<void> continuer;
        QFuture<void> fil = surUnFil([&travail, &resultat, &prisParLeFil, suite = continuer.get_future()] {
            if (!travail.prendre())
                return;
            prisParLeFil.set_value();
            suite.wait();
            resultat = 42;
            travail.finir();
        });
        prisParLeFil.get_future().wait();
        EXPECT_FALSE(travail.prendre());
        continuer.set_value();
        travail.attendre();
        EXPECT_EQ(resultat, 42);
        fil.waitForFinished();
    }
    {
        SCOPED_TRACE("given up before anyone took it");
        TravailDUneFois travail;
        travail.attendre();
        std::atomic<bool> pris = true;
        surUnFil([&travail, &pris] { pris = travail.prendre(); }).waitForFinished();
        EXPECT_FALSE(pris);
        EXPECT_FALSE(travail.prendre());
        travail.attendre();
    }
}
