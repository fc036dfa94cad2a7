// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Language/ReconnaisseurDeLangue.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// Checks the language recogniser shared through systeme(), which ranks the allowed languages for a
// text, most probable first. The tests pass a text, the allowed codes and a maximum count, then
// look at the order, the sum of the probabilities and the number of hypotheses. Texts or codes
// that leave nothing to choose from must give an empty list. This list of five languages is the
// usual set of candidates.
const QStringList cinqLangues{u"en"_s, u"fr"_s, u"de"_s, u"es"_s, u"zh-Hans"_s};

double somme(const QList<HypotheseDeLangue>& hypotheses)
{
    // The 0.0 makes the running total a double; an integer 0 would truncate it at each step.
    return std::accumulate(hypotheses.cbegin(), hypotheses.cend(), 0.0,
        [](double total, const HypotheseDeLangue& h) { return total + h.probabilite; });
}

TEST(ReconnaisseurDeLangue, spreadsItsProbabilitiesOverTheAllowedLanguagesOnly)
{
    const auto& reconnaisseur = ReconnaisseurDeLangue::systeme();
    const QList<HypotheseDeLangue> toutes
        = reconnaisseur.hypotheses(u"des touristes se promènent sur la plage à marée basse"_s, cinqLangues, 5);
    // One hypothesis for each allowed language, however improbable.
    ASSERT_EQ(toutes.size(), 5);
    EXPECT_EQ(toutes.first().langue, u"fr"_s);
    EXPECT_GT(toutes.first().probabilite, 0.99);
    EXPECT_NEAR(somme(toutes), 1.0, 1e-9);
    for (qsizetype i = 1; i < toutes.size(); ++i)
        EXPECT_GE(toutes.at(i - 1).probabilite, toutes.at(i).probabilite);

    // Sans le français, le texte se répartit sur les autres langues, et sur elles seules.
    const QList<HypotheseDeLangue> sansFrancais
        = reconnaisseur.hypotheses(u"des touristes se promènent sur la plage à marée basse"_s, {u"en"_s, u"de"_s}, 5);
    // The maximum is a ceiling: 5 are asked for, but two allowed languages give two.
    ASSERT_EQ(sansFrancais.size(), 2);
    EXPECT_NEAR(somme(sansFrancais), 1.0, 1e-9);
    for (const HypotheseDeLangue& h : sansFrancais)
        EXPECT_TRUE(h.langue == u"en"_s || h.langue == u"de"_s);
}

TEST(ReconnaisseurDeLangue, limitsTheNumberOfHypothesesToTheMaximum)
{
    const auto hypotheses = ReconnaisseurDeLangue::systeme().hypotheses(u"sunset over the harbour"_s, cinqLangues, 2);
    ASSERT_EQ(hypotheses.size(), 2);
    EXPECT_EQ(hypotheses.first().langue, u"en"_s);
    EXPECT_TRUE(ReconnaisseurDeLangue::systeme().hypotheses(u"sunset over the harbour"_s, cinqLangues, 0).isEmpty());
}

TEST(ReconnaisseurDeLangue, findsNoLanguageInATextWithoutLettersOrAnAllowedScript)
{
    const auto& reconnaisseur = ReconnaisseurDeLangue::systeme();
    // Digits with punctuation, control characters, then Cyrillic and Hangul, scripts that none of
    // the five languages is written in.
    for (const QString& texte : {u""_s, u"1984 — 2024 !"_s, u"\u0001\u0002 \uFFFF"_s, u"Москва"_s, u"서울의 야경"_s})
        EXPECT_TRUE(reconnaisseur.hypotheses(texte, cinqLangues, 5).isEmpty()) << texte.toStdString();
    // Unknown codes are ignored rather than replaced by a default language, even for plain English
    // text.
    EXPECT_TRUE(reconnaisseur.hypotheses(u"sunset over the harbour"_s, {u"xx"_s, u""_s}, 5).isEmpty());
    EXPECT_TRUE(reconnaisseur.hypotheses(u"sunset over the harbour"_s, {}, 5).isEmpty());
}

TEST(ReconnaisseurDeLangue, tellsSimplifiedChineseFromJapaneseWhenBothAreAllowed)
{
    const auto& reconnaisseur = ReconnaisseurDeLangue::systeme();
    EXPECT_EQ(
        reconnaisseur.hypotheses(u"在公园里玩耍的孩子们"_s, {u"zh-Hans"_s, u"ja"_s}, 2).first().langue, u"zh-Hans"_s);
    // The kana between the Chinese characters mark this as Japanese; the sentence above has none.
    EXPECT_EQ(reconnaisseur.hypotheses(u"公園で遊ぶ子供たち"_s, {u"zh-Hans"_s, u"ja"_s}, 2).first().langue, u"ja"_s);
    // Both candidates use Chinese characters alone here, so only the traditional forms can decide.
    EXPECT_EQ(reconnaisseur.hypotheses(u"在公園裡玩耍的孩子們"_s, {u"zh-Hans"_s, u"zh-Hant"_s}, 2).first().langue,
        u"zh-Hant"_s);
}

TEST(ReconnaisseurDeLangue, keepsTheScoresInBoundsForAVeryLongText)
{
    QString texte;
    // 46 characters repeated 20000 times make 920000, enough for tiny errors in a running score to
    // build up.
    for (int i = 0; i < 20000; ++i)
        texte += u"le vieux port de marseille au lever du soleil "_s;
    const auto hypotheses = ReconnaisseurDeLangue::systeme().hypotheses(texte, cinqLangues, 5);
    ASSERT_FALSE(hypotheses.isEmpty());
    EXPECT_EQ(hypotheses.first().langue, u"fr"_s);
    // A probability that had become NaN would fail this comparison.
    EXPECT_GT(hypotheses.first().probabilite, 0.99);
}

} // namespace
