// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Texte/ComparaisonDeTextes.h"
#include "Models/Texte/MotifCompose.h"

#include <QTextBoundaryFinder>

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

// Around the ASCII texts, which compare without folding: only letters differ by case there, and
// a text with one other character may fold to an ASCII one.
TEST(ComparaisonDeTextes, foldsAsciiTextsAndTheCharactersThatFoldToAsciiAlike)
{
    struct Cas {
        QString a, b;
        bool memes;
    };
    const Cas cas[] = {
        {u"Kodak"_s, u"kODAK"_s, true},
        {u"a@b"_s, u"a`b"_s, false},   // 0x40 and 0x60 differ as A and a do, but are no letters
        {u"[x]"_s, u"{X}"_s, false},
        {u"x^"_s, u"x~"_s, false},
        {u"a\x01"_s, u"a!"_s, false},
        {u"Paris"_s, u"Pari"_s, false},
        {u"\u212Aelvin"_s, u"kelvin"_s, true}, // the Kelvin sign folds to k
        {u"\u017Fun"_s, u"SUN"_s, true},       // the long s folds to s
        {u"stra\u00DFe"_s, u"STRASSE"_s, true},
        {u"\uFB00"_s, u"FF"_s, true},          // the ligature folds to two letters
        {u"caf\u00E9"_s, u"CAFE"_s, false},
        {u"I"_s, u"\u0131"_s, false},          // dotless i has no case pair in the default folding
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(c.memes, memeTexteSansCasse(c.a, c.b)) << c.a.toStdString() << " / " << c.b.toStdString();
        EXPECT_EQ(c.memes, memeTexteSansCasse(c.b, c.a)) << c.b.toStdString() << " / " << c.a.toStdString();
        EXPECT_EQ(c.memes, contientSansCasse({u"autre"_s, c.a}, c.b)) << c.a.toStdString();
    }
    EXPECT_TRUE(contientSansCasse({u"PORT"_s, u"Port"_s}, u"Port"_s));
    EXPECT_FALSE(contientSansCasse({}, u"Port"_s));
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
// The search keeps its texts composed and skips the grapheme analysis between two code points
// below U+0300: it must find exactly what the analysis finds there.
TEST(ComparaisonDeTextes, findsComposedTextsAtTheBoundariesTheGraphemeAnalysisGives)
{
    for (char16_t a = 0; a < 0x300; ++a)
        for (char16_t b = 0; b < 0x300; ++b) {
            const QString texte = QString(QChar(a)) + QChar(b);
            QTextBoundaryFinder limites(QTextBoundaryFinder::Grapheme, texte);
            limites.setPosition(1);
            ASSERT_EQ(contientTexteCompose(texte, QString(QChar(a))), limites.isAtBoundary())
                << std::hex << unsigned(a) << " " << unsigned(b);
        }
    EXPECT_FALSE(contientTexteCompose(u"a\r\nb"_s, u"a\r"_s));
    EXPECT_FALSE(contientTexteCompose(u"spin\u0308al"_s, u"spin"_s));
    EXPECT_TRUE(contientTexteCompose(u"spin\u0308al spin"_s, u"spin"_s));
    EXPECT_TRUE(contientTexteCompose(enFormeComposee(u"un e\u0301te\u0301"_s), enFormeComposee(u"été"_s)));
}

// A motif made ready once for many texts finds what the plain motif finds, the grapheme boundaries
// included: an occurrence cut by a combining mark is passed over for a later whole one.
TEST(ComparaisonDeTextes, findsWithAMotifMadeReadyWhatThePlainMotifFinds)
{
    struct Cas {
        QString texte;
        QString motif;
        bool trouve;
    };
    const Cas cas[] = {
        {u"Pêcheurs réparant leurs filets à l'aube 4123"_s, u"aube 4"_s, true},
        {u"Pêcheurs réparant leurs filets à l'aube 5123"_s, u"aube 4"_s, false},
        {u"Pêcheurs réparant leurs filets à l'aube 5123"_s, u"a"_s, true},
        {u"Pêcheurs"_s, u"ê"_s, true},
        {u"spin\u0308al"_s, u"spin"_s, false},
        {u"spin\u0308al spin"_s, u"spin"_s, true},
        {u"n\u0308 n"_s, u"n"_s, true},
        {u"n\u0308"_s, u"n"_s, false},
        {u"a\r\nb"_s, u"a\r"_s, false},
        {u"abc"_s, QString(), true},
        {QString(), u"a"_s, false},
        {u"ab"_s, u"abc"_s, false},
        {enFormeComposee(u"un e\u0301te\u0301"_s), enFormeComposee(u"été"_s), true},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(c.trouve, contientTexteCompose(c.texte, c.motif))
            << c.texte.toStdString() << " / " << c.motif.toStdString();
        EXPECT_EQ(c.trouve, contientTexteCompose(c.texte, MotifCompose(c.motif)))
            << c.texte.toStdString() << " / " << c.motif.toStdString();
    }
}

TEST(ComparaisonDeTextes, knowsWhenEveryTextHoldingALongerMotifHoldsTheShorterOne)
{
    struct Cas {
        QString nouveau;
        QString ancien;
        bool prolonge;
    };
    const Cas cas[] = {
        {u"aube 1"_s, u"aube"_s, true},
        {u"aube"_s, u"aube"_s, false},
        {u"aub"_s, u"aube"_s, false},
        {u"aube"_s, QString(), false},
        {u"l'aube"_s, u"aube"_s, false},
        {u"été"_s, u"e"_s, false},
        {u"spin\u0308"_s, u"spin"_s, false},
        {u"a\r\n"_s, u"a\r"_s, false},
        {u"\U0001F1EB\U0001F1F7\U0001F1EB"_s, u"\U0001F1EB\U0001F1F7"_s, true},
        {u"\U0001F1EB\U0001F1F7"_s, u"\U0001F1EB"_s, false},
    };
    for (const Cas& c : cas) {
        const QString nouveau = enFormeComposee(c.nouveau);
        const QString ancien = enFormeComposee(c.ancien);
        EXPECT_EQ(prolonge(nouveau, ancien), c.prolonge) << c.nouveau.toStdString() << " / " << c.ancien.toStdString();
        // What the answer promises.
        if (!c.prolonge)
            continue;
        for (const QString& texte : QStringList{u"x "_s + nouveau + u" y"_s, nouveau, nouveau + u"\u0301"_s}) {
            if (contientTexteCompose(enFormeComposee(texte), nouveau)) {
                EXPECT_TRUE(contientTexteCompose(enFormeComposee(texte), ancien)) << texte.toStdString();
            }
        }
    }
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
