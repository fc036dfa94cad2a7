// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Texte/ComparaisonDeTextes.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
TEST(ComparaisonDeTextes, lesNomsDeFichiersSeComparentSansCasseEtLesNombresParValeur)
{
    EXPECT_LT(comparerCommeDesNomsDeFichiers(u"IMG_2.jpg"_s, u"IMG_10.jpg"_s), 0);
    EXPECT_LT(comparerCommeDesNomsDeFichiers(u"img_2.jpg"_s, u"IMG_10.JPG"_s), 0);
    EXPECT_GT(comparerCommeDesNomsDeFichiers(u"Photo 100"_s, u"photo 20"_s), 0);
    EXPECT_EQ(comparerCommeDesNomsDeFichiers(u"Lyon"_s, u"LYON"_s), 0);
    EXPECT_LT(comparerCommeDesNomsDeFichiers(u"JPG"_s, u"RAW"_s), 0);
    EXPECT_LT(comparerCommeDesNomsDeFichiers(u"RAW"_s, u"RAW+JPG"_s), 0);
}

TEST(ComparaisonDeTextes, lEgaliteSansCasseNIgnoreNiLesAccentsNiLesEspaces)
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

TEST(ComparaisonDeTextes, laRechercheNeCoupePasUnCaractere)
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
} // namespace
