// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Texte/MotsCles.h"
#include "Models/Referentiels/RawExtensions.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// Checks how keywords are compared and which raw extensions are known. Pairs of texts go through
// memeMotCle, then whole lists go through memesMotsCles, which has to treat them as sets of folded
// keywords. The extension set is tested by its size and by sample members, present and absent.
struct Paire {
    QString a;
    QString b;
    bool meme;
};

TEST(MotsCles, compareTwoKeywordsIgnoringCaseAccentsAndWidth)
{
    const Paire cas[] = {
        {u"Montagne"_s, u"montagne"_s, true},
        {u"Été"_s, u"ete"_s, true},
        {u"e\u0301te\u0301"_s, u"ÉTÉ"_s, true}, // accents combinés ou précomposés
        {u"Ｔｏｋｙｏ"_s, u"tokyo"_s, true},    // pleine chasse
        {u"ｶﾞｲﾄﾞ"_s, u"ガイド"_s, true},        // katakana demi-chasse
        {u"１２３"_s, u"123"_s, true},
        {u"Straße"_s, u"STRASSE"_s, true}, // pliage complet, sans locale
        {u"İstanbul"_s, u"istanbul"_s, true},
        {u"Ærø"_s, u"ærø"_s, true},
        {u"New-York"_s, u"new york"_s, true}, // seules lettres et chiffres comptent
        {u"rock'n'roll!"_s, u"Rock N Roll"_s, true},
        {u"北京"_s, u"北京"_s, true},
        {u"𝐀"_s, u"𝐀"_s, true}, // hors du plan de base
        {u"chat"_s, u"chats"_s, false},
        {u"ø"_s, u"o"_s, false},     // lettre à part, pas une lettre accentuée
        {u"2"_s, u"²"_s, false},     // exposant : pas une question de largeur
        {u"!!!"_s, u"!!!"_s, false}, // ponctuation seule : rien à comparer
        {u" "_s, u""_s, false},
        {QString(), QString(), false},
        {u"…"_s, u"montagne"_s, false},
    };
    // One loop covers all the rows and EXPECT_EQ carries on after a failure, so the streamed pair
    // tells which row failed.
    for (const Paire& c : cas)
        EXPECT_EQ(memeMotCle(c.a, c.b), c.meme) << c.a.toStdString() << " / " << c.b.toStdString();
}

TEST(MotsCles, matchNoKeywordWithAnEmptyText)
{
    EXPECT_FALSE(memeMotCle(u"mer"_s, u"--"_s));
}

TEST(MotsCles, compareTwoListsAsSetsOfFoldedKeywords)
{
    // "MER" and "mer" fold to one keyword, so the three entries on the right count as two, in
    // whatever order.
    EXPECT_TRUE(memesMotsCles({u"Mer"_s, u"Plage"_s}, {u"plage"_s, u"MER"_s, u"mer"_s}));
    // "..." has no letter or digit and drops out, leaving one keyword on each side.
    EXPECT_TRUE(memesMotsCles({u"Mer"_s, u"..."_s}, {u"mer"_s}));
    // The extra keyword is on the left here and on the right below, so a check of inclusion one
    // way would fail one of the two.
    EXPECT_FALSE(memesMotsCles({u"Mer"_s, u"Plage"_s}, {u"mer"_s}));
    EXPECT_FALSE(memesMotsCles({u"Mer"_s}, {u"mer"_s, u"sable"_s}));
    EXPECT_FALSE(memesMotsCles({}, {}));
    // Both sides are empty once folded, and two empty sets do not match.
    EXPECT_FALSE(memesMotsCles({u"?"_s, u""_s}, {}));
}

TEST(RawExtensions, areTheTwentyFiveRawExtensionsInLowerCase)
{
    const QSet<QString>& extensions = rawExtensions();
    // The count catches an extension added or removed outside the samples below.
    EXPECT_EQ(extensions.size(), 25);
    for (const QString& extension : {u"dng"_s, u"cr3"_s, u"nef"_s, u"3fr"_s, u"x3f"_s, u"fff"_s})
        EXPECT_TRUE(extensions.contains(extension)) << extension.toStdString();
    // The lookup is case-sensitive, so an extension has to be in lower case before it is looked
    // up.
    EXPECT_FALSE(extensions.contains(u"DNG"_s));
    EXPECT_FALSE(extensions.contains(u"jpg"_s));
    EXPECT_FALSE(extensions.contains(u"tif"_s));
}
} // namespace
