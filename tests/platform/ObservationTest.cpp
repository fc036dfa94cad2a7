// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Records/Photo.h"
#include "platform/Observation/ObservationRegistrar.h"

#include <gtest/gtest.h>

#include <thread>

// Checks one-shot change tracking on Photo records. suivreLesChangements runs its first closure to
// note which properties it reads, then calls the second when one of them is next set, and not
// again after that. The cases cover equal values, the thread of the call, nested trackers and a
// record destroyed while still watched. The last test stands apart and checks the values a new
// Photo starts with.
TEST(OneShotTracking, firesOnceAtTheFirstChangeEvenOfAnEqualValue)
{
    Photo photo(QStringLiteral("a.jpg"), QString(), QString());
    photo.setTitre(QStringLiteral("même"));
    int appels = 0;
    suivreLesChangements(
        [&] {
            (void)photo.titre();
            (void)photo.city();
        },
        [&] { ++appels; });

    photo.setCaptionEN(QStringLiteral("not read")); // not read by the closure
    EXPECT_EQ(appels, 0);
    photo.setTitre(QStringLiteral("même")); // equal value: still a change
    EXPECT_EQ(appels, 1);
    // City was read by the closure too, but the single call is already spent, so the count stays
    // at 1.
    photo.setCity(QStringLiteral("Lyon"));
    photo.setTitre(QStringLiteral("autre"));
    EXPECT_EQ(appels, 1);
}

TEST(OneShotTracking, seesTheNewValueAndFiresOnTheChangingThread)
{
    Photo photo(QStringLiteral("a.jpg"), QString(), QString());
    QString vue;
    std::thread::id filDuRappel;
    suivreLesChangements([&] { (void)photo.titre(); },
        [&] {
            // Reading the title here shows that the callback runs after the new value is stored,
            // not just before.
            vue = photo.titre();
            filDuRappel = std::this_thread::get_id();
        });
    std::thread autre([&] { photo.setTitre(QStringLiteral("nouveau")); });
    // The id has to be taken before join(), after which get_id() returns the id of no thread.
    const auto idAutre = autre.get_id();
    autre.join();
    EXPECT_EQ(vue, QStringLiteral("nouveau"));
    EXPECT_EQ(filDuRappel, idAutre);
}

TEST(OneShotTracking, countsNestedReadsForTheEnclosingTrackerToo)
{
    Photo photo(QStringLiteral("a.jpg"), QString(), QString());
    int exterieur = 0, interieur = 0;
    // The outer closure reads region only through the inner one, so a single set must reach both
    // callbacks.
    suivreLesChangements(
        [&] { suivreLesChangements([&] { (void)photo.region(); }, [&] { ++interieur; }); }, [&] { ++exterieur; });
    photo.setRegion(QStringLiteral("Bretagne"));
    EXPECT_EQ(interieur, 1);
    EXPECT_EQ(exterieur, 1);
}

TEST(OneShotTracking, outlivesTheObjectItWatched)
{
    int appels = 0;
    {
        Photo photo(QStringLiteral("a.jpg"), QString(), QString());
        suivreLesChangements([&] { (void)photo.titre(); }, [&] { ++appels; });
    }
    EXPECT_EQ(appels, 0);
}

TEST(PhotoRecord, startsAtItsDefaultsWithAFreshIdentityAndTheArgumentsGiven)
{
    // Taken before the records are built, so that it is a lower bound for importedAt.
    const auto avant = QDateTime::currentDateTimeUtc();
    Photo a(QStringLiteral("IMG_1.CR2"), QStringLiteral("/photos/IMG_1.CR2"), QStringLiteral("cr2"));
    Photo b(QStringLiteral("IMG_1.CR2"), QStringLiteral("/photos/IMG_1.CR2"), QStringLiteral("cr2"));
    EXPECT_FALSE(a.identifier().isNull());
    EXPECT_NE(a.identifier(), b.identifier());
    EXPECT_GE(a.importedAt(), avant);
    EXPECT_EQ(a.fileExtension(), QStringLiteral("cr2"));
    EXPECT_EQ(a.statusRaw(), QStringLiteral("aTraiter"));
    EXPECT_EQ(a.peopleCountRaw(), QStringLiteral("aucune"));
    EXPECT_EQ(a.licenseTypeRaw(), QStringLiteral("rf"));
    EXPECT_FALSE(a.thumbnailData().has_value());
    EXPECT_FALSE(a.latitude().has_value());
    EXPECT_TRUE(a.autresLangues().isEmpty());
    EXPECT_EQ(a.estimatedCostUSD(), 0.0);
}
