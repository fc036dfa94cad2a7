// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Bureau/NotificationsDuBureau.h"
#include "platform/Bureau/BadgeDuLanceur.h"

#include "BusPriveDeTest.h"

#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The notices and the badge against a stand-in notification service and a launcher listener on a
// bus of the test's own.
class TheDesktopNotices : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test waits on a bus or
        // listener that never came up.
        ASSERT_TRUE(bus.erreur().isEmpty()) << bus.erreur().toStdString();
        ASSERT_TRUE(service.pret());
        ASSERT_TRUE(ecoute.pret());
        // The name is set once the members below exist, yet both the desktop-entry hint and the
        // launcher address are expected to carry it, so it has to be read when something is sent.
        QGuiApplication::setDesktopFileName(u"com.pictavo.Pictavo"_s);
    }
    // The name belongs to the whole process and would otherwise carry over into the next test.
    void TearDown() override { QGuiApplication::setDesktopFileName({}); }

    // Lets the bus carry what was sent, then what came back.
    static void acheminer() { QTest::qWait(300); }

    // Declared first because the members below take their connections from it; they are destroyed
    // before it, so the bus outlives them.
    BusPriveDeTest bus;
    ServiceDeNotificationsDeTest service{bus.connexion(u"service"_s)};
    EcouteDuLanceur ecoute{bus.connexion(u"ecoute"_s)};
    // Must precede the notices, whose callback reads it through this; tests flip it between calls.
    bool active = false;
    NotificationsDuBureau notifications{bus.connexion(u"application"_s), [this] { return active; }};
    BadgeDuLanceur badge{bus.connexion(u"badge"_s)};
};

TEST_F(TheDesktopNotices, postOnlyWhileTheApplicationIsInactiveWithTitleBodyAndSound)
{
    active = true;
    notifications.notifier(u"Export terminé"_s, u"3 photos exportées."_s);
    // Going inactive does not release the first notice: it was dropped, not held back.
    active = false;
    notifications.notifier(u"Envoi terminé"_s, u"2 photos envoyées."_s);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !service.recues.isEmpty(); }, 60000));
    // The wait above ends at the first arrival. This extra delay lets an unwanted second notice
    // show up before the count is checked.
    acheminer();

    ASSERT_EQ(service.recues.size(), 1) << "nothing is posted while the application is active";
    const NotificationRecue& recue = service.recues.first();
    EXPECT_EQ(recue.titre, u"Envoi terminé"_s);
    EXPECT_EQ(recue.corps, u"2 photos envoyées."_s);
    EXPECT_EQ(recue.indications.value(u"desktop-entry"_s).toString(), u"com.pictavo.Pictavo"_s);
    EXPECT_EQ(recue.indications.value(u"sound-name"_s).toString(), u"complete"_s);
    EXPECT_TRUE(recue.indications.value(u"x-pictavo-identifiant"_s).toString().startsWith(u"lot-"_s));
    EXPECT_EQ(recue.delai, -1);
}

TEST_F(TheDesktopNotices, postNothingWithoutADesktopEntryNameAndAskNoPermission)
{
    QGuiApplication::setDesktopFileName({});
    notifications.demanderAutorisation(51);
    notifications.notifier(u"Export terminé"_s, u"1 photo exportée."_s);
    // An absence has no event to wait for, so a fixed delay has to do.
    acheminer();
    EXPECT_TRUE(service.recues.isEmpty());
}

TEST(ANoticeIdentifier, carriesTheFractionOfTheSecondSoThatTwoInOneSecondDiffer)
{
    // The fractions .25 and .5 are exact in a double, so the text can be compared literally. A
    // whole second is written without a decimal point.
    EXPECT_EQ(NotificationsDuBureau::identifiant(1734220800.25), u"lot-1734220800.25"_s);
    EXPECT_NE(NotificationsDuBureau::identifiant(1734220800.25), NotificationsDuBureau::identifiant(1734220800.5));
    EXPECT_EQ(NotificationsDuBureau::identifiant(1734220800.0), u"lot-1734220800"_s);
}

TEST_F(TheDesktopNotices, badgeSendsEachChangeOnceAndClearsForZeroOrLess)
{
    badge.afficher(0); // no badge shown: nothing to clear
    badge.afficher(1234);
    badge.afficher(1234);
    badge.afficher(7);
    badge.afficher(-3);
    badge.afficher(0);
    // Six calls give three signals: 1234, 7, then the clearing by -3. The first 0, the repeated
    // 1234 and the last 0 change nothing and send nothing.
    ASSERT_TRUE(QTest::qWaitFor([this] { return ecoute.mises.size() >= 3; }, 60000));
    acheminer();

    ASSERT_EQ(ecoute.mises.size(), 3);
    EXPECT_EQ(ecoute.mises[0].first, u"application://com.pictavo.Pictavo.desktop"_s);
    EXPECT_EQ(ecoute.mises[0].second.value(u"count"_s).toLongLong(), 1234);
    EXPECT_TRUE(ecoute.mises[0].second.value(u"count-visible"_s).toBool());
    EXPECT_EQ(ecoute.mises[1].second.value(u"count"_s).toLongLong(), 7);
    EXPECT_FALSE(ecoute.mises[2].second.value(u"count-visible"_s).toBool());
    EXPECT_EQ(badge.affiche(), std::nullopt);
}

} // namespace
