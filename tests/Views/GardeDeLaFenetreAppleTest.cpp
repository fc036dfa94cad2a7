// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Connexion/GardeDeLaFenetreApple.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Garde = GardeDeLaFenetreApple;

namespace {

// Checks the window's rules with no window and no engine: static functions that judge an address
// or a failed load, then a Garde object whose watchdog is fed made-up states. The three flags of a
// state stand, in order, for a dialog open, a page loading and Apple's page shown. surveiller
// answers from the state and the instant it is given, so no test has to sleep, while
// revelerApresChargement looks at the state alone; a window revealed by one is not revealed again
// by the other.
TEST(TheAppleWindowRules, loadOnlyHttpsPagesAndEndOnTheCallback)
{
    const struct {
        QString adresse;
        Garde::Decision decision;
    } cas[] = {
        {u"https://appleid.apple.com/auth"_s, Garde::Decision::autoriser},
        {u"https://127.0.0.1:8443/v1/auth/apple/start"_s, Garde::Decision::autoriser},
        {u"pictavo://connexion?code=1"_s, Garde::Decision::retour},
        {u"Pictavo://connexion?code=1"_s, Garde::Decision::retour}, // QUrl lowers the scheme
        {u"http://appleid.apple.com/"_s, Garde::Decision::refuser},
        {u"file:///etc/passwd"_s, Garde::Decision::refuser},
        {u"javascript:alert(1)"_s, Garde::Decision::refuser},
        {u"data:text/html,x"_s, Garde::Decision::refuser},
    };
    for (const auto& c : cas)
        EXPECT_EQ(Garde::decision(QUrl(c.adresse)), c.decision) << c.adresse.toStdString();
}

TEST(TheAppleWindowRules, ignoreAbortedLoadsAndHttpStatusesOnly)
{
    EXPECT_TRUE(Garde::echecIgnore(Garde::OrigineDEchec::autre, -3));
    EXPECT_TRUE(Garde::echecIgnore(Garde::OrigineDEchec::connexion, -3));
    // The http origin does not excuse every failure: the status 404 is ignored, the negative code
    // -312 below is not.
    EXPECT_TRUE(Garde::echecIgnore(Garde::OrigineDEchec::http, 404));
    EXPECT_FALSE(Garde::echecIgnore(Garde::OrigineDEchec::connexion, -102));
    EXPECT_FALSE(Garde::echecIgnore(Garde::OrigineDEchec::http, -312)); // the engine's own refusal
    EXPECT_FALSE(Garde::echecIgnore(Garde::OrigineDEchec::certificat, -202));
}

TEST(TheAppleWindowRules, tellApplesPagesAndShowHostAndPathWithThePadlockForHttpsOnly)
{
    EXPECT_TRUE(Garde::surLaPageDApple(QUrl(u"https://appleid.apple.com/x"_s)));
    EXPECT_TRUE(Garde::surLaPageDApple(QUrl(u"https://apple.com"_s)));
    // This host ends with the letters of apple.com, so a plain comparison of endings would wrongly
    // accept it.
    EXPECT_FALSE(Garde::surLaPageDApple(QUrl(u"https://notapple.com"_s)));
    EXPECT_FALSE(Garde::surLaPageDApple(QUrl()));

    EXPECT_EQ(Garde::barre(QUrl()), std::nullopt);
    // The shown text drops the query, the full address in the last field keeps it, and the space
    // of the path is encoded as %20 in both.
    EXPECT_EQ(Garde::barre(QUrl(u"https://appleid.apple.com/auth/a b?x=1"_s)),
        (Garde::Barre{u"appleid.apple.com/auth/a%20b"_s, true, u"https://appleid.apple.com/auth/a%20b?x=1"_s}));
    EXPECT_FALSE(Garde::barre(QUrl(u"http://exemple.org/"_s))->cadenas);
}

TEST(TheAppleWindowWatchdog, revealsAnotherIdlePageAfterFourSecondsOnce)
{
    const auto t0 = std::chrono::steady_clock::time_point{} + 100s;
    Garde garde(t0);
    EXPECT_EQ(garde.surveiller({false, true, false}, t0 + 5s), Garde::Action::rien); // still loading
    EXPECT_EQ(garde.surveiller({false, false, true}, t0 + 5s), Garde::Action::rien); // Apple's page
    EXPECT_EQ(garde.surveiller({false, false, false}, t0 + 3s), Garde::Action::rien);
    // This comes 4.25 s after t0 but only 1.25 s after the first idle call, so the four seconds do
    // not start at that call.
    EXPECT_EQ(garde.surveiller({false, false, false}, t0 + 4250ms), Garde::Action::reveler);
    EXPECT_TRUE(garde.estRevelee());
    EXPECT_EQ(garde.surveiller({false, false, false}, t0 + 5s), Garde::Action::rien);
    EXPECT_FALSE(garde.revelerApresChargement({false, false, true}));
}

TEST(TheAppleWindowWatchdog, givesUpWhenThePageStaysIdleAfterADialogWentAwayAndNeverRevealsThen)
{
    const auto t0 = std::chrono::steady_clock::time_point{} + 100s;
    Garde garde(t0);
    EXPECT_EQ(garde.surveiller({true, false, false}, t0 + 1s), Garde::Action::rien);
    // Already past the four seconds, yet nothing is revealed: the dialog seen at 1 s has changed
    // what an idle page leads to.
    EXPECT_EQ(garde.surveiller({false, false, false}, t0 + 5s), Garde::Action::rien); // idle from now
    EXPECT_EQ(garde.surveiller({false, true, false}, t0 + 6s), Garde::Action::rien);  // loading resets it
    EXPECT_EQ(garde.surveiller({false, false, false}, t0 + 7s), Garde::Action::rien);
    EXPECT_EQ(garde.surveiller({false, false, false}, t0 + 8400ms), Garde::Action::rien);
    // Idle since 7 s, the page has waited 1.6 s here against 1.4 s at the call before, so the
    // limit lies between the two; the idle time begun at 5 s no longer counts.
    EXPECT_EQ(garde.surveiller({false, false, false}, t0 + 8600ms), Garde::Action::abandonner);
    EXPECT_FALSE(garde.estRevelee());
}

TEST(TheAppleWindowWatchdog, revealsApplesLoadedPageUnlessLoadingOrADialogIsOpen)
{
    Garde garde(std::chrono::steady_clock::now());
    // The three refusals come first and must leave the window unrevealed, or the success that
    // follows could not happen.
    EXPECT_FALSE(garde.revelerApresChargement({false, true, true}));
    EXPECT_FALSE(garde.revelerApresChargement({true, false, true}));
    EXPECT_FALSE(garde.revelerApresChargement({false, false, false}));
    EXPECT_TRUE(garde.revelerApresChargement({false, false, true}));
    EXPECT_FALSE(garde.revelerApresChargement({false, false, true}));
}

} // namespace
