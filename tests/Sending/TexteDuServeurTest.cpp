// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/TexteDuServeur.h"

#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString fois(int n, const QString& morceau)
{
    return morceau.repeated(n);
}

// What a user sees of a text: its characters as the screen shows them.
int caracteresVus(const QString& texte)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, texte);
    int n = 0;
    while (graphemes.toNextBoundary() != -1)
        ++n;
    return n;
}

TEST(AServersText, standsInASentenceShortAndPlain)
{
    const QString a199 = fois(texteDuServeurMaximum - 1, u"a"_s);
    const struct {
        const char* nom;
        QString recu;
        QString montre;
    } cas[] = {
        {"empty", {}, {}},
        {"a plain reason", u"Permission denied"_s, u"Permission denied"_s},
        {"line breaks and tabs", u"Permission\r\ndenied\tby\vpolicy\n"_s, u"Permission denied by policy"_s},
        {"terminal escapes and other C0 controls", u"\x1b[31mrefus\x07\x01\x7f"_s, u"[31mrefus"_s},
        {"C1 controls", u"a\u0085b\u009bc"_s, u"a b c"_s},
        {"line and paragraph separators", u"un\u2028deux\u2029trois"_s, u"un deux trois"_s},
        {"marks that turn the sentence around", u"gpj.\u202Eexe\u2066x\u2069"_s, u"gpj.exex"_s},
        {"left-to-right mark", u"re\u200Efus"_s, u"refus"_s},
        {"right-to-left mark", u"re\u200Ffus"_s, u"refus"_s},
        {"Arabic letter mark", u"re\u061Cfus"_s, u"refus"_s},
        {"zero-width space", u"re\u200Bfus"_s, u"refus"_s},
        {"byte-order mark", u"\uFEFFrefus"_s, u"refus"_s},
        {"invisible tags", u"refus\U000E0041\U000E007F"_s, u"refus"_s},
        {"format characters alone", u"\u200E\u200F\u061C\u200B\uFEFF"_s, {}},
        {"at the limit", fois(texteDuServeurMaximum, u"a"_s), fois(texteDuServeurMaximum, u"a"_s)},
        {"one beyond", fois(texteDuServeurMaximum + 1, u"a"_s), fois(texteDuServeurMaximum, u"a"_s) + u"…"_s},
        {"two UTF-8 bytes across the cut", a199 + u"éé"_s, a199 + u"é…"_s},
        {"three UTF-8 bytes across the cut", a199 + u"€€"_s, a199 + u"€…"_s},
        {"a UTF-16 pair across the cut", a199 + u"😀😀"_s, a199 + u"😀…"_s},
        {"a letter and its accent across the cut", a199 + u"e\u0301e\u0301"_s, a199 + u"e\u0301…"_s},
        {"spaces before the cut", fois(texteDuServeurMaximum - 1, u"a"_s) + u" b"_s,
            fois(texteDuServeurMaximum - 1, u"a"_s) + u"…"_s},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(texteDuServeur(c.recu).toStdString(), c.montre.toStdString());
    }
}

// A letter followed by thousands of accents is one character as the user sees it, but not one
// that a sentence can hold: the UTF-16 units are capped too, and a pair of halves is never split.
TEST(AServersText, capsTheUnitsOfCharactersThatHoldManyMarks)
{
    const struct {
        const char* nom;
        QString recu;
        qsizetype unitesGardees; // before the ellipsis
    } cas[] = {
        {"a letter and 30,000 accents", u"a"_s + u"\u0301"_s.repeated(30'000), 2 * texteDuServeurMaximum},
        {"a word and then the accents", u"refus "_s + u"a"_s + u"\u0301"_s.repeated(30'000), 5},
        {"a letter and 30,000 marks beyond the BMP", u"a"_s + u"\U0001D165"_s.repeated(30'000),
            2 * texteDuServeurMaximum - 1},
        {"flags, four units each", u"\U0001F1EB\U0001F1F7"_s.repeated(texteDuServeurMaximum),
            2 * texteDuServeurMaximum},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString montre = texteDuServeur(c.recu);
        ASSERT_TRUE(montre.endsWith(u"…"_s));
        EXPECT_EQ(montre.size() - 1, c.unitesGardees);
        EXPECT_EQ(QString::fromUtf8(montre.toUtf8()), montre) << "no half of a UTF-16 pair left";
    }
    // A shorter limit caps both counts.
    EXPECT_EQ(texteDuServeur(u"abc"_s.repeated(100), 64), u"abc"_s.repeated(22).left(64) + u"…"_s);
    EXPECT_EQ(texteDuServeur(u"e\u0301"_s.repeated(100), 10), u"e\u0301"_s.repeated(10) + u"…"_s);
}

// A status message can announce up to 64 KiB, decoded from UTF-8 as it came.
TEST(AServersText, keepsNoMoreThanItsLimitOfTheLargestMessage)
{
    QByteArray octets;
    while (octets.size() < (64 << 10) - 8)
        octets += "\xe2\x82\xac\n\x1b\xf0\x9f\x98\x80";
    const QString montre = texteDuServeur(QString::fromUtf8(octets));
    // The limit and the ellipsis, less a space the cut left at the end.
    EXPECT_LE(caracteresVus(montre), texteDuServeurMaximum + 1);
    EXPECT_GE(caracteresVus(montre), texteDuServeurMaximum);
    EXPECT_TRUE(montre.endsWith(u"…"_s));
    for (const QChar c : montre)
        EXPECT_NE(c.category(), QChar::Other_Control);
    EXPECT_EQ(QString::fromUtf8(montre.toUtf8()), montre) << "no half of a UTF-16 pair left";
}

} // namespace
