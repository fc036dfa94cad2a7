// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Texte/ComparaisonDeTextes.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
TEST(ComparaisonDeTextes, comparesFileNamesIgnoringCaseAndNumbersByValue)
{
    EXPECT_LT(comparerCommeDesNomsDeFichiers(u"IMG_2.jpg"_s, u"IMG_10.jpg"_s), 0);
    EXPECT_LT(comparerCommeDesNomsDeFichiers(u"img_2.jpg"_s, u"IMG_10.JPG"_s), 0);
    EXPECT_GT(comparerCommeDesNomsDeFichiers(u"Photo 100"_s, u"photo 20"_s), 0);
    EXPECT_EQ(comparerCommeDesNomsDeFichiers(u"Lyon"_s, u"LYON"_s), 0);
    EXPECT_LT(comparerCommeDesNomsDeFichiers(u"JPG"_s, u"RAW"_s), 0);
    EXPECT_LT(comparerCommeDesNomsDeFichiers(u"RAW"_s, u"RAW+JPG"_s), 0);
}

TEST(ComparaisonDeTextes, ignoresCaseButNeitherAccentsNorSpaces)
{
    EXPECT_TRUE(memeTexteSansCasse(u"Paris"_s, u"PARIS"_s));
    EXPECT_TRUE(memeTexteSansCasse(u"Straße"_s, u"STRASSE"_s));
    EXPECT_TRUE(memeTexteSansCasse(u"É"_s, u"e\u0301"_s));
    EXPECT_FALSE(memeTexteSansCasse(u"Ete"_s, u"Été"_s));
    EXPECT_FALSE(memeTexteSansCasse(u" Paris"_s, u"Paris"_s));
    EXPECT_FALSE(memeTexteSansCasse(u"Ｐａｒｉｓ"_s, u"Paris"_s));
    EXPECT_TRUE(memeTexte(u"é"_s, u"e\u0301"_s));
    EXPECT_FALSE(memeTexte(u"é"_s, u"É"_s));
}

TEST(ComparaisonDeTextes, neverFindsTextInsideACharacter)
{
    EXPECT_TRUE(contientTexte(u"un été"_s, u"été"_s));
    EXPECT_TRUE(contientTexte(u"un e\u0301te\u0301"_s, u"été"_s));
    EXPECT_TRUE(contientTexte(u"un été"_s, u"e\u0301te\u0301"_s));
    EXPECT_FALSE(contientTexte(u"un été"_s, u"ete"_s));
    EXPECT_FALSE(contientTexte(u"un e\u0301te\u0301"_s, u"te"_s));
    EXPECT_FALSE(contientTexte(u"spin\u0308al"_s, u"spin"_s)); // n tréma n'a pas de forme précomposée
    EXPECT_TRUE(contientTexte(u"spin\u0308al"_s, u"spin\u0308"_s));
    EXPECT_TRUE(contientTexte(u"abc"_s, QString()));
    EXPECT_FALSE(contientTexte(QString(), u"a"_s));
}
TEST(ComparaisonDeTextes, foldEveryWidthFormAndNothingElse)
{
    EXPECT_EQ(sansLargeur(u"Ｔｏｋｙｏ　１２３！"_s), u"Tokyo 123!"_s);
    EXPECT_EQ(sansLargeur(u"ｶﾞｲﾄﾞ"_s), u"カ\u3099イト\u3099"_s);
    EXPECT_EQ(sansLargeur(u"²ﬁ①北京"_s), u"²ﬁ①北京"_s); // other compatibility forms stay

    // The forms whose ordinary character is ASCII are exactly the ideographic space and
    // U+FF01 to U+FF5E.
    for (char32_t point = 0; point < 0x110000; ++point) {
        const auto ordinaire = formeSansLargeur(point);
        const bool versASCII = ordinaire && *ordinaire < 0x80;
        const bool attendu = point == 0x3000 || (point >= 0xFF01 && point <= 0xFF5E);
        ASSERT_EQ(versASCII, attendu) << std::hex << unsigned(point);
    }
}

TEST(ComparaisonDeTextes, dropDiacriticsButKeepLettersOfTheirOwn)
{
    EXPECT_EQ(sansDiacritiques(u"Été à Noël, e\u0301"_s), u"Ete a Noel, e"_s);
    EXPECT_EQ(sansDiacritiques(u"Ærøskøbing Łódź"_s), u"Ærøskøbing Łodz"_s);
    EXPECT_EQ(sansDiacritiques(u"北京"_s), u"北京"_s);
}

} // namespace
