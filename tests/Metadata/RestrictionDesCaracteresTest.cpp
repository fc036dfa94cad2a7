// SPDX-License-Identifier: GPL-3.0-or-later
#include "Metadata/RestrictionDesCaracteres.h"

#include "support/AffichageQt.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct CasDeTexte {
    QString texte;
    bool ascii;
    QString interdits;
    bool garderIdeogrammes;
    QString attendu;
};

TEST(CharacterRestriction, restrictsTextsAsTheRulesSay)
{
    const CasDeTexte cas[] = {
        // ASCII only: the replacement table, then accents dropped.
        {u"L’été est là…"_s, true, {}, false, u"L'ete est la..."_s},
        {u"Œuvre d’art, cœur"_s, true, {}, false, u"OEuvre d'art, coeur"_s},
        {u"Il fait 25° à 3×4 m pour 20 €"_s, true, {}, false, u"Il fait 25 deg a 3x4 m pour 20 EUR"_s},
        {u"«Bonjour» — “salut” • Straße, Æsir"_s, true, {}, false, u"\"Bonjour\" - \"salut\" - Strasse, AEsir"_s},
        {u"10\u00A0km"_s, true, {}, false, u"10 km"_s},
        {u"Cafe\u0301 cre\u0300me"_s, true, {}, false, u"Cafe creme"_s},
        {u"Ｔｏｋｙｏ　２０２４！"_s, true, {}, false, u"Tokyo 2024!"_s},
        {u"Plage 🏖️ d'été"_s, true, {}, false, u"Plage d'ete"_s},
        {u"a\tb\r\nc"_s, true, {}, false, u"ab\nc"_s},
        {u"a\tb"_s, false, {}, false, u"a\tb"_s},
        // Chinese under ASCII only: kept with their punctuation and full-width forms only when
        // asked; kana and hangul always go.
        {u"北京 2024"_s, true, {}, true, u"北京 2024"_s},
        {u"北京 2024"_s, true, {}, false, u"2024"_s},
        {u"港口的日落，渔船归来。"_s, true, {}, true, u"港口的日落，渔船归来。"_s},
        {u"港口的日落，渔船归来。"_s, true, {}, false, u""_s},
        {u"北京ＡＢＣ·《书》"_s, true, {}, true, u"北京ＡＢＣ·《书》"_s},
        {u"東京タワー 서울"_s, true, {}, true, u"東京"_s},
        {u"ＡＢＣ"_s, true, {}, true, u"ABC"_s}, // no ideograph: nothing to keep
        // A text made only of letters the filter removes gives nothing; punctuation alone stays.
        {u"Αθήνα"_s, true, {}, true, u""_s},
        {u"« … »"_s, true, {}, false, u"\" ... \""_s},
        {u"!!! ?"_s, true, u"?"_s, false, u"!!!"_s},
        // Forbidden characters, compared as whole characters up to canonical equivalence.
        {u"a;b/c"_s, false, u";/"_s, false, u"abc"_s},
        {u"café"_s, false, u"e\u0301"_s, false, u"caf"_s},
        {u"éa"_s, true, u"e"_s, false, u"a"_s}, // the ASCII form is what is filtered
        {u"A;B"_s, false, u";"_s, false, u"AB"_s},
        // Whatever the rules: single spaces, trimmed ends.
        {u"  un  deux   trois \n"_s, false, {}, false, u"un deux trois"_s},
        {u"un ; deux"_s, false, u";"_s, false, u"un deux"_s},
        {u""_s, true, u";"_s, true, u""_s},
    };
    for (const CasDeTexte& c : cas) {
        EXPECT_EQ(restreindreCaracteres(c.texte, c.ascii, c.interdits, c.garderIdeogrammes), c.attendu)
            << c.texte.toStdString() << " ascii=" << c.ascii << " interdits=" << c.interdits.toStdString()
            << " ideogrammes=" << c.garderIdeogrammes;
    }
}

TEST(CharacterRestriction, keepsAFieldTextThatTheRulesWouldErase)
{
    EXPECT_EQ(restreindreTexte(u" Αθήνα "_s, true, {}), u"Αθήνα"_s);
    EXPECT_EQ(restreindreTexte(u"港口的日落 2024"_s, true, {}), u"港口的日落 2024"_s);
    EXPECT_EQ(restreindreTexte(u"Été  à Nice"_s, true, {}), u"Ete a Nice"_s);
    EXPECT_EQ(restreindreTexte(u";;"_s, false, u";"_s), u";;"_s);
    // Without rules the text is not even trimmed.
    EXPECT_EQ(restreindreTexte(u"  deux  espaces "_s, false, {}), u"  deux  espaces "_s);
}

TEST(CharacterRestriction, convertsOnlyTheFullWidthFormsOfASCII)
{
    const std::pair<QString, std::optional<QChar>> cas[] = {
        {u"Ａ"_s, u'A'},
        {u"～"_s, u'~'},
        {u"！"_s, u'!'},
        {u"\u3000"_s, u' '},
        {u"｟"_s, std::nullopt}, // U+FF5F: full width, but not of an ASCII character
        {u"ｶ"_s, std::nullopt},
        {u"A"_s, std::nullopt},
        {u"Ａ\u0301"_s, std::nullopt}, // two code points make no full-width character
        {u""_s, std::nullopt},
    };
    for (const auto& [caractere, attendu] : cas)
        EXPECT_EQ(versDemiChasse(caractere), attendu) << caractere.toStdString();
}

TEST(CharacterRestriction, replacesWholeCharactersOnly)
{
    EXPECT_EQ(remplacementASCII(u"°"_s), "\u0020deg"_L1);
    EXPECT_EQ(remplacementASCII(u"…"_s), "..."_L1);
    EXPECT_EQ(remplacementASCII(u"œ"_s), "oe"_L1);
    EXPECT_EQ(remplacementASCII(u"œ\u0301"_s), std::nullopt);
    EXPECT_EQ(remplacementASCII(u"e"_s), std::nullopt);
}

TEST(CharacterRestriction, findsLettersAndNumbersInAnyScript)
{
    EXPECT_TRUE(contientUneLettreOuUnChiffre(u"... 7"_s));
    EXPECT_TRUE(contientUneLettreOuUnChiffre(u"港"_s));
    EXPECT_TRUE(contientUneLettreOuUnChiffre(u"Ω"_s));
    EXPECT_FALSE(contientUneLettreOuUnChiffre(u"«—» 🏖️"_s));
    EXPECT_FALSE(contientUneLettreOuUnChiffre(u""_s));
}

struct CasDeMotsCles {
    QStringList motsCles;
    ReglesDeTexte regles; // ASCII only, forbidden characters, upper case
    QStringList pourLaBibliotheque;
    QStringList aEcrire;
};

TEST(CharacterRestriction, restrictsAndDeduplicatesKeywordLists)
{
    const CasDeMotsCles cas[] = {
        // No rule: stored keywords lose their case repeats, written ones are left alone.
        {{u"Mer"_s, u"mer"_s, u" MER "_s}, {}, {u"Mer"_s, u" MER "_s}, {u"Mer"_s, u"mer"_s, u" MER "_s}},
        // ASCII: the trimmed third keyword repeats the first.
        {{u"Mer"_s, u"mer"_s, u" MER "_s}, {true, {}, false}, {u"Mer"_s}, {u"Mer"_s}},
        // Erased keywords fall back for the library, never for files.
        {{u"Αθήνα"_s, u"été"_s, u"港口"_s}, {true, {}, false}, {u"Αθήνα"_s, u"ete"_s, u"港口"_s}, {u"ete"_s}},
        {{u"港口"_s, u"harbour"_s}, {false, u"口"_s, false}, {u"港"_s, u"harbour"_s}, {u"港"_s, u"harbour"_s}},
        // Upper case applies to written keywords only, with exact repeats dropped.
        {{u"Paris"_s, u"PARIS!"_s}, {false, u"!"_s, true}, {u"Paris"_s}, {u"PARIS"_s}},
        {{u"Paris"_s, u"paris"_s, u"straße"_s}, {false, {}, true}, {u"Paris"_s, u"straße"_s},
            {u"PARIS"_s, u"STRASSE"_s}},
        {{}, {true, {}, true}, {}, {}},
        {{u""_s, u"a"_s}, {}, {u"a"_s}, {u""_s, u"a"_s}},
    };
    for (const CasDeMotsCles& c : cas) {
        const QString nom = c.motsCles.join(u'|');
        EXPECT_EQ(
            restreindreMotsCles(c.motsCles, c.regles.asciiOnly, c.regles.forbiddenCharacters), c.pourLaBibliotheque)
            << nom.toStdString();
        EXPECT_EQ(motsClesAEcrire(c.motsCles, c.regles), c.aEcrire) << nom.toStdString();
    }
}

TEST(CharacterRestriction, keepsIdeographicKeywordsForWritingOnlyWhenAsked)
{
    const QStringList motsCles{u"港口"_s, u"Port"_s, u"port"_s};
    EXPECT_EQ(restreindreMotsClesAEcrire(motsCles, true, {}, true), (QStringList{u"港口"_s, u"Port"_s}));
    EXPECT_EQ(restreindreMotsClesAEcrire(motsCles, true, {}, false), (QStringList{u"Port"_s}));
}

} // namespace
