// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Aide/ValidationDeLAide.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// "é" written as "e" and a combining acute accent: one character, two code units.
QString eAccentDecompose(int fois)
{
    return QString(u"e\u0301"_s).repeated(fois);
}

TEST(TheHelpFormsValidation, countsTheMessagesCharactersOnceTrimmed)
{
    const struct {
        const char* cas;
        QString message;
        bool attendu;
    } cas[] = {
        {"9 characters", u"123456789"_s, false},
        {"10 characters", u"1234567890"_s, true},
        {"9 between blanks and line ends", u" \n\t123456789 \r\n"_s, false},
        {"10 between blanks and line ends", u"\n 1234567890\n\n"_s, true},
        {"a space inside counts", u"  1234 56789  "_s, true},
        {"a line end inside counts", u"1234\n56789"_s, true},
        {"9 accented letters of two code units", eAccentDecompose(9), false},
        {"10 accented letters of two code units", eAccentDecompose(10), true},
        {"9 families of several code points", QString(u"👨‍👩‍👧"_s).repeated(9), false},
        {"blanks only", u"          \n          "_s, false},
    };
    // The first two arguments stay at values that allow sending, so the message alone decides.
    // Nine decomposed letters are 18 code units and nine families are 72, yet both count as 9 and
    // are refused: a count of code units would let them through. Likewise the first padded row is
    // 15 units long but 9 once trimmed.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        EXPECT_EQ(c.attendu, ValidationDeLAide::peutEnvoyer(false, true, c.message));
    }
}

TEST(TheHelpFormsValidation, wantsAnAtNotFirstAndAFullStopFromWhoIsNotSignedIn)
{
    const struct {
        QString email;
        bool attendu;
    } cas[] = {
        {u"ana@example.org"_s, true},
        {u"ana.b@example"_s, true},    // the full stop may come before the at sign
        {u" ana@example.org"_s, true}, // tested as typed, the leading space included
        {u"ana@example"_s, false},
        {u"@example.org"_s, false},
        {u"ana.example.org"_s, false},
        {u""_s, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.email.toStdString());
        // The first argument says whether the user is signed in. Each address goes through both
        // values, so even the empty one must pass when it is true.
        EXPECT_EQ(c.attendu, ValidationDeLAide::emailValide(false, c.email));
        EXPECT_TRUE(ValidationDeLAide::emailValide(true, c.email)) << "a signed-in account answers to its own address";
    }
}

TEST(TheHelpFormsValidation, keepsSendingOffDuringASendAndWithoutAValidAddress)
{
    const QString message = u"Un message assez long."_s;
    // This is the accepted baseline, with a message of 22 characters. The two calls below each
    // change one argument, so a refusal can come from that argument alone.
    EXPECT_TRUE(ValidationDeLAide::peutEnvoyer(false, true, message));
    EXPECT_FALSE(ValidationDeLAide::peutEnvoyer(true, true, message));
    EXPECT_FALSE(ValidationDeLAide::peutEnvoyer(false, false, message));
}

} // namespace
