// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Threads/LacherHorsDuFil.h"

#include "support/NumeroDuFil.h"

#include <QList>

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

namespace {

// The threads its copies were freed on.
struct Rapport {
    std::mutex verrou;
    std::condition_variable change;
    std::set<int> fils;
    int liberes = 0;
};

struct Sonde {
    std::shared_ptr<Rapport> rapport;
    ~Sonde()
    {
        if (!rapport)
            return;
        std::lock_guard garde(rapport->verrou);
        rapport->fils.insert(numeroDuFil());
        ++rapport->liberes;
        rapport->change.notify_all();
    }
};

} // namespace

TEST(LettingGoOffTheThread, freesALargeListOnAWorkerAndASmallOrSharedOneHere)
{
    struct Cas {
        const char* nom;
        qsizetype taille;
        bool partagee;
        bool surLeFil;
    };
    const Cas cas[] = {
        {"large, its last hold", 5'000, false, true},
        {"small", 10, false, false},
        {"large, held elsewhere too", 5'000, true, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        auto rapport = std::make_shared<Rapport>();
        std::optional<QList<Sonde>> ailleurs;
        {
            QList<Sonde> liste(c.taille);
            for (Sonde& sonde : liste)
                sonde.rapport = rapport;
            if (c.partagee)
                ailleurs = liste;
            EXPECT_EQ(c.surLeFil, lacherHorsDuFil(std::move(liste), 4'096));
        }
        ailleurs.reset();
        std::unique_lock verrou(rapport->verrou);
        rapport->change.wait(verrou, [&] { return rapport->liberes == c.taille; });
        EXPECT_EQ(c.surLeFil, !rapport->fils.contains(numeroDuFil()));
        EXPECT_EQ(1U, rapport->fils.size()) << "every element freed on one thread";
    }
}
