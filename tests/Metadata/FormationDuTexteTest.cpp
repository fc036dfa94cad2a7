// SPDX-License-Identifier: GPL-3.0-or-later
#include "Metadata/FormationDuTexte.h"
#include "Metadata/EditorialPayload.h"
#include "Models/Texte/CouperAuMot.h"

#include "support/AffichageQt.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks how caption text is turned into what gets written: characters restricted or put in
// capitals by the rules, titles cut to a limit, and the forms an earlier text may have taken
// listed for comparison. The rule sets below differ in their first and last flags, ASCII
// restriction and capitals; the middle string holds characters to remove. The later tests build on
// the earlier ones, since the forms of a title combine cutting with the rules, and the set of
// texts already written gathers such forms for the captions of an earlier payload.
const ReglesDeTexte reglesNeutres{false, {}, false};
const ReglesDeTexte asciiSeul{true, {}, false};
const ReglesDeTexte majusculesSeules{false, {}, true};
const ReglesDeTexte asciiEnMajuscules{true, {}, true};

QString repete(const QString& motif, qsizetype fois)
{
    return motif.repeated(fois);
}

TEST(TextForming, preparesATextUnderTheRulesWithoutKeepingIdeographs)
{
    struct Cas {
        QString texte;
        ReglesDeTexte regles;
        QString attendu;
    };
    // Neutral rules keep even outer and double spaces, whereas the ASCII rule also trims and
    // collapses them. Capitals can lengthen a text ("straße" has 6 letters, "STRASSE" 7), and
    // removed characters leave no space behind.
    const Cas cas[] = {
        {u" L’été  au port "_s, reglesNeutres, u" L’été  au port "_s},
        {u" L’été  au port "_s, asciiSeul, u"L'ete au port"_s},
        {u"L’été straße"_s, majusculesSeules, u"L’ÉTÉ STRASSE"_s},
        {u"L’été straße"_s, asciiEnMajuscules, u"L'ETE STRASSE"_s},
        {u"a/b;c"_s, ReglesDeTexte{false, u"/;"_s, false}, u"abc"_s},
        {u"港口的日落"_s, asciiSeul, u""_s},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(preparerTexte(c.texte, c.regles), c.attendu) << c.texte.toStdString();
}

TEST(TextForming, cutsWrittenTitlesAtASpaceOnlyPastSixTenthsOfTheLimit)
{
    struct Cas {
        QString texte;
        qsizetype limite;
        QString attendu;
    };
    const QString a120 = repete(u"a"_s, 120);
    const QString a199 = repete(u"a"_s, 199);
    const QString accents = repete(u"e\u0301"_s, 300); // 300 characters, 600 code units
    // Six tenths of 256 is 153.6, so a space at index 120 is passed over and the text is cut hard:
    // 120 + 1 + 135 = 256. Spaces at 200 and 162 are late enough, and the punctuation left hanging
    // before them goes too. The limit counts characters as a reader sees them: 256 accented
    // letters are kept although they take 512 code units.
    const Cas cas[] = {
        {u"Short title"_s, 256, u"Short title"_s},
        {repete(u"a"_s, 256), 256, repete(u"a"_s, 256)},
        // The last space within the limit has 120 characters before it: too early to cut there.
        {a120 + u' ' + repete(u"b"_s, 179), 256, a120 + u' ' + repete(u"b"_s, 135)},
        // 200 characters before it: cut there, the comma trimmed.
        {a199 + u", "_s + repete(u"b"_s, 99), 256, a199},
        {repete(u"a"_s, 160) + u" \u2013 "_s + repete(u"b"_s, 200), 256, repete(u"a"_s, 160)},
        {accents, 256, repete(u"e\u0301"_s, 256)},
        // Ideographs are cut at the limit: only a space breaks a written title.
        {repete(u"港口的日落，"_s, 50), 256, repete(u"港口的日落，"_s, 50).left(256)},
        {u"Un titre"_s, 0, u""_s},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(couperTexte(c.texte, c.limite), c.attendu) << c.texte.left(40).toStdString();
}

TEST(TextForming, cutsDerivedTitlesAtChinesePunctuation)
{
    // 70 characters: a comma after the 40th, none after.
    const QString chinois = repete(u"港口的日落"_s, 8) + u"，"_s + repete(u"渔船"_s, 14) + u"归"_s;
    ASSERT_EQ(chinois.size(), 70);
    // The comma is at index 40 of a limit of 64, and the cut drops it, leaving 8 × 5 = 40
    // characters.
    EXPECT_EQ(couperAuMot(chinois, limiteDuTitreDerive), repete(u"港口的日落"_s, 8));
    // With no punctuation or space to cut at, the 70 characters are cut hard at 64.
    const QString sansPonctuation = repete(u"渔船"_s, 35);
    EXPECT_EQ(couperAuMot(sansPonctuation, limiteDuTitreDerive), sansPonctuation.left(64));
    // A Latin text of 80 characters whose last space in the first 64 follows the 50th.
    const QString latin = repete(u"x"_s, 48) + u", "_s + repete(u"y"_s, 30);
    // The comma is the 49th character and the space the 50th; cutting at the space and trimming
    // the comma leaves 48.
    EXPECT_EQ(couperAuMot(latin, limiteDuTitreDerive), repete(u"x"_s, 48));
}

TEST(TextForming, listsEveryFormOfADerivedTitle)
{
    // An empty title gives an empty list, not a list of empty forms.
    EXPECT_TRUE(formesDuTitre(u""_s, asciiEnMajuscules).isEmpty());

    // "Œ" becomes two letters: the restricted text is cut one word earlier than the cut text.
    const QString legende = u"ŒŒŒ "_s + repete(u"abcdefghi "_s, 6) + u"abcdefghijkl"_s;
    // The explicit return type makes the lambda give a QString even when Qt is built to turn +
    // into a string builder expression.
    const auto mots = [](const QString& debut, const QString& mot, qsizetype fois) -> QString {
        return debut + repete(u' ' + mot, fois);
    };
    // The caption has 4 + 60 + 12 = 76 characters. Cut as it stands, it keeps six words, 63
    // characters; with "OEOEOE" the sixth word would end at 66, past the limit of 64, so five
    // stay. The forms with "OEOEOE" and six words come from cutting first and restricting
    // afterwards. The comparison fixes both order and repeats.
    EXPECT_EQ(formesDuTitre(legende, asciiEnMajuscules),
        (QStringList{
            mots(u"ŒŒŒ"_s, u"abcdefghi"_s, 6),
            mots(u"OEOEOE"_s, u"abcdefghi"_s, 5),
            mots(u"OEOEOE"_s, u"ABCDEFGHI"_s, 5),
            mots(u"ŒŒŒ"_s, u"ABCDEFGHI"_s, 6),
            mots(u"OEOEOE"_s, u"abcdefghi"_s, 6),
            mots(u"OEOEOE"_s, u"ABCDEFGHI"_s, 6),
            mots(u"ŒŒŒ"_s, u"ABCDEFGHI"_s, 6),
        }));
    // Ideographs are kept in the second forms only.
    EXPECT_EQ(formesDuTitre(u"港口 Port"_s, asciiSeul),
        (QStringList{
            u"港口 Port"_s, u"港口 Port"_s, u"Port"_s, u"港口 PORT"_s, u"港口 Port"_s, u"Port"_s, u"港口 PORT"_s}));
    // A short plain title still gives seven entries, repeats included, and the capital forms are
    // listed although these rules do not ask for capitals.
    EXPECT_EQ(formesDuTitre(u"Port"_s, reglesNeutres),
        (QStringList{u"Port"_s, u"Port"_s, u"Port"_s, u"PORT"_s, u"Port"_s, u"Port"_s, u"PORT"_s}));
}

// GoogleTest makes a new fixture for each test, so what one test adds to the payload does not
// reach the next.
class TextsAlreadyWritten : public ::testing::Test {
protected:
    EditorialPayload precedent;
    void SetUp() override { precedent.captionEN = u"Boats in the harbour"_s; }
};

TEST_F(TextsAlreadyWritten, holdTheFormsOfEveryEarlierCaption)
{
    EXPECT_TRUE(textesDejaEcrits(std::nullopt, reglesNeutres, u"/"_s).isEmpty());

    // This caption has 70 characters, and its 64th is the space before "verano". The cut at a word
    // therefore gives 63 characters while the plain cut gives 64 with a trailing space, and the
    // set must hold both, each also in capitals.
    const QString longue = u"Barcos de pesca en el puerto viejo de la ciudad al atardecer de verano"_s;
    precedent.autresLangues
        = EditorialPayload::Blocs{{u"es"_s, EditorialPayload::FicheDuBloc{std::nullopt, longue, std::nullopt}}};
    const QSet<QString> textes = textesDejaEcrits(precedent, reglesNeutres, u"/"_s);
    // No French caption: no combined form.
    EXPECT_EQ(textes,
        (QSet<QString>{u"Boats in the harbour"_s, u"BOATS IN THE HARBOUR"_s,
            u"Barcos de pesca en el puerto viejo de la ciudad al atardecer de"_s,
            u"BARCOS DE PESCA EN EL PUERTO VIEJO DE LA CIUDAD AL ATARDECER DE"_s, longue.left(64),
            longue.left(64).toUpper()}));
}

TEST_F(TextsAlreadyWritten, joinTheFrenchAndEnglishFormsWithTheSeparator)
{
    precedent.captionFR = u"Bateaux"_s;
    struct Cas {
        std::optional<QString> separateur;
        QString joint;
    };
    // A line break between the two captions is expected as a single space, and no separator at all
    // means no joined form.
    const Cas cas[] = {
        {u" / "_s, u"Bateaux / Boats in the harbour"_s},
        {u"\n"_s, u"Bateaux Boats in the harbour"_s},
        {std::nullopt, QString()},
    };
    for (const Cas& c : cas) {
        const QSet<QString> textes = textesDejaEcrits(precedent, asciiEnMajuscules, c.separateur);
        EXPECT_TRUE(textes.contains(u"BATEAUX"_s));
        // Captions or joined forms that do not exist must not add an empty string, which would
        // match an empty field.
        EXPECT_FALSE(textes.contains(QString()));
        if (c.joint.isEmpty()) {
            EXPECT_EQ(textes.size(), 4); // "Bateaux", "BATEAUX" and the two English forms
        } else {
            EXPECT_TRUE(textes.contains(c.joint)) << c.joint.toStdString();
            EXPECT_TRUE(textes.contains(c.joint.toUpper())) << c.joint.toStdString();
        }
    }
}

} // namespace
