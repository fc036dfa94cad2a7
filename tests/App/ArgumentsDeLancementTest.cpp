// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/ArgumentsDeLancement.h"
#include "App/DelegueDeLApp.h"
#include "App/FichiersAOuvrir.h"
#include "Service/RetoursDeConnexion.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {
using namespace Qt::StringLiterals;

QUrl local(const char* chemin)
{
    // Decoding as UTF-8 matters for the accented case: "/photos/été.jpg" must equal the URL whose
    // path was written as %C3%A9t%C3%A9.
    return QUrl::fromLocalFile(QString::fromUtf8(chemin));
}

TEST(TheLaunchArguments, sortFilesFromLinksAndLeaveTheRestOut)
{
    // Each row gives the raw arguments, then the files and links expected from them with /home/moi
    // as the working folder. "../c/d.tif" climbs out of it to /home/c/d.tif, and "/a/./b//c.jpg"
    // is cleaned to /a/b/c.jpg. The link scheme matches in capitals too, and the link keeps its
    // spelling. Options, web addresses, empty strings and file URLs naming another host land in
    // neither list.
    const struct {
        QStringList arguments;
        QList<QUrl> fichiers;
        QStringList liens;
    } cas[] = {
        {{u"/photos/a.jpg"_s, u"pictavo://connexion?code=1"_s}, {local("/photos/a.jpg")},
            {u"pictavo://connexion?code=1"_s}},
        {{u"b.CR3"_s, u"../c/d.tif"_s}, {local("/home/moi/b.CR3"), local("/home/c/d.tif")}, {}},
        {{u"file:///photos/%C3%A9t%C3%A9.jpg"_s}, {local("/photos/été.jpg")}, {}},
        {{u"PICTAVO:retour"_s, u"--reverse"_s, u"-x"_s, u"https://exemple.org/a.jpg"_s, u""_s}, {},
            {u"PICTAVO:retour"_s}},
        {{u"file://autre-machine/photos/a.jpg"_s}, {}, {}},
        {{u"/dossier/"_s, u"/a/./b//c.jpg"_s}, {local("/dossier"), local("/a/b/c.jpg")}, {}},
    };
    for (const auto& [arguments, fichiers, liens] : cas) {
        // The EXPECT checks let the loop go on after a failure, so the trace names the row that
        // failed.
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const ArgumentsDeLancement tries = ArgumentsDeLancement::trier(arguments, u"/home/moi"_s);
        EXPECT_EQ(tries.fichiers, fichiers);
        EXPECT_EQ(tries.liens, liens);
    }
}

TEST(TheLaunchArguments, travelToTheRunningCopyWithAbsolutePaths)
{
    // Only the relative path is rewritten, since it means something only against the sender's
    // working folder. Links, absolute paths and file URLs pass unchanged, in the same order.
    EXPECT_EQ(ArgumentsDeLancement::pourTransmettre(
                  {u"a.jpg"_s, u"pictavo:x"_s, u"/b.jpg"_s, u"file:///c.jpg"_s}, u"/home/moi"_s),
        (QStringList{u"/home/moi/a.jpg"_s, u"pictavo:x"_s, u"/b.jpg"_s, u"file:///c.jpg"_s}));
}

// The list is one shared object that outlives each test, so it is emptied on both sides; a
// leftover URL would upset the counts and comparisons below.
struct TheFilesToOpen : ::testing::Test {
    void SetUp() override { (void)FichiersAOuvrir::shared().prendre(); }
    void TearDown() override { (void)FichiersAOuvrir::shared().prendre(); }
};

TEST_F(TheFilesToOpen, tellNothingWhenTheSameListIsStoredAgain)
{
    FichiersAOuvrir& fichiers = FichiersAOuvrir::shared();
    QSignalSpy changements(&fichiers, &FichiersAOuvrir::urlsChangees);
    fichiers.setUrls({local("/a.jpg")});
    fichiers.setUrls({local("/a.jpg")});
    // Counted before prendre() is called, so only the two setUrls() calls can contribute.
    EXPECT_EQ(changements.count(), 1);
    EXPECT_EQ(fichiers.prendre(), QList<QUrl>{local("/a.jpg")});
    EXPECT_TRUE(fichiers.urls().isEmpty());
}

// Two hand-overs before the main window takes anything: both lists, in order, each one change.
TEST_F(TheFilesToOpen, keepTwoHandOversInOrderAndSendLinksToTheAccount)
{
    DelegueDeLApp delegue;
    QSignalSpy changements(&FichiersAOuvrir::shared(), &FichiersAOuvrir::urlsChangees);
    QSignalSpy adresses(&RetoursDeConnexion::centre(), &RetoursDeConnexion::adresseRecue);
    delegue.recevoirDUnAutreLancement({u"/p/1.jpg"_s, u"/p/2.jpg"_s, u"pictavo://retour?code=7"_s});
    delegue.ouvrir({local("/p/3.nef")});
    EXPECT_TRUE(FichiersAOuvrir::shared().urls().isEmpty()); // in a later turn of the main loop
    // Waiting runs the event loop, which lets the queued hand-overs arrive: two files from the
    // first and one from the second.
    ASSERT_TRUE(QTest::qWaitFor([] { return FichiersAOuvrir::shared().urls().size() == 3; }, 60000));
    EXPECT_EQ(FichiersAOuvrir::shared().urls(), (QList<QUrl>{local("/p/1.jpg"), local("/p/2.jpg"), local("/p/3.nef")}));
    EXPECT_EQ(changements.count(), 2);
    // An ASSERT, because at(0) on the next line needs an entry to read.
    ASSERT_EQ(adresses.count(), 1);
    EXPECT_EQ(adresses.at(0).at(0).toUrl(), QUrl(u"pictavo://retour?code=7"_s));
}

// A later launch that hands over 100,000 paths: the bus call returns before anything is sorted
// on the main thread (what it holds only arrives through the main loop), and the list arrives
// whole, in its order, behind the hand-over before it.
TEST_F(TheFilesToOpen, takeAHugeHandOverOffTheMainThreadAndKeepItsOrder)
{
    DelegueDeLApp delegue;
    QStringList arguments;
    // Starts with the file of the small hand-over sent first, so 100,001 URLs are expected in all.
    QList<QUrl> attendues{local("/avant.jpg")};
    for (int n = 0; n < 100'000; ++n) {
        // For n = 12345 this gives "/photos/lot 12/IMG_012345.jpg"; the number is padded to six
        // digits.
        arguments << u"/photos/lot %1/IMG_%2.jpg"_s.arg(n / 1000).arg(n, 6, 10, QChar(u'0'));
        attendues << QUrl::fromLocalFile(arguments.last());
    }
    arguments << u"pictavo://retour?code=8"_s;
    QSignalSpy adresses(&RetoursDeConnexion::centre(), &RetoursDeConnexion::adresseRecue);
    delegue.recevoirDUnAutreLancement({u"/avant.jpg"_s});
    delegue.recevoirDUnAutreLancement(arguments);
    // Had the list been sorted within the call, its address would have gone to the account then.
    EXPECT_EQ(adresses.count(), 0) << "nothing was sorted within the call";
    EXPECT_TRUE(FichiersAOuvrir::shared().urls().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return FichiersAOuvrir::shared().urls().size() == attendues.size(); }, 120000));
    EXPECT_EQ(FichiersAOuvrir::shared().urls(), attendues);
    // Waited for separately, so the test does not depend on the link arriving before the full
    // list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return adresses.count() == 1; }, 60000));
}

} // namespace
