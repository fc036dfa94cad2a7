// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Texte/Caracteres.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(Caracteres, countUserPerceivedCharactersNotCodeUnits)
{
    const std::pair<QString, qsizetype> cas[] = {
        {u""_s, 0},
        {u"abc"_s, 3},
        {u"e\u0301te\u0301"_s, 3},   // combining accents belong to their letter
        {u"👨‍👩‍👧 ok"_s, 4},           // one family emoji, a space, two letters
        {u"🇫🇷"_s, 1},
        {u"𝐀𝐁"_s, 2},               // outside the basic plane
    };
    for (const auto& [texte, attendu] : cas)
        EXPECT_EQ(longueur(texte), attendu) << texte.toStdString();
}

TEST(Caracteres, foldEveryWidthFormAndNothingElse)
{
    EXPECT_EQ(sansLargeur(u"Ｔｏｋｙｏ　１２３！"_s), u"Tokyo 123!"_s);
    EXPECT_EQ(sansLargeur(u"ｶﾞｲﾄﾞ"_s), u"カ\u3099イト\u3099"_s);
    EXPECT_EQ(sansLargeur(u"²ﬁ①北京"_s), u"²ﬁ①北京"_s);   // other compatibility forms stay

    // The forms whose ordinary character is ASCII are exactly the ideographic space and
    // U+FF01 to U+FF5E.
    for (char32_t point = 0; point < 0x110000; ++point) {
        const auto ordinaire = formeSansLargeur(point);
        const bool versASCII = ordinaire && *ordinaire < 0x80;
        const bool attendu = point == 0x3000 || (point >= 0xFF01 && point <= 0xFF5E);
        ASSERT_EQ(versASCII, attendu) << std::hex << unsigned(point);
    }
}

TEST(Caracteres, dropDiacriticsButKeepLettersOfTheirOwn)
{
    EXPECT_EQ(sansDiacritiques(u"Été à Noël, e\u0301"_s), u"Ete a Noel, e"_s);
    EXPECT_EQ(sansDiacritiques(u"Ærøskøbing Łódź"_s), u"Ærøskøbing Łodz"_s);
    EXPECT_EQ(sansDiacritiques(u"北京"_s), u"北京"_s);
}

} // namespace
