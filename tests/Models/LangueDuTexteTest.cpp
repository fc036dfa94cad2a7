// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Langues/LangueDuTexte.h"
#include "Models/Langues/VocabulaireAnglais.h"
#include "platform/Language/ReconnaisseurDeLangue.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using L = MetadataLanguage;

namespace {

// A recogniser that answers what the test says and remembers how it was asked.
class ReconnaisseurScripte final : public ReconnaisseurDeLangue {
public:
    // Handed back whatever text is submitted, so the test decides the verdict and the wording of
    // the text has no influence on this recogniser.
    QList<HypotheseDeLangue> reponse;
    // Mutable, like the fields below, because hypotheses() is const and still has to record the
    // call. GoogleTest builds a fresh fixture for each test, so the count starts again at 0.
    mutable int appels = 0;
    mutable QString texte;
    mutable QStringList langues;
    mutable int maximum = 0;

    QList<HypotheseDeLangue> hypotheses(const QString& t, const QStringList& l, int m) const override
    {
        ++appels;
        texte = t;
        langues = l;
        maximum = m;
        return reponse;
    }
};

// Puts a scripted recogniser in place for one test.
class AScriptedRecogniser : public ::testing::Test {
protected:
    // Lends out the address of a fixture member and keeps ownership. TearDown() has to withdraw
    // it: scripte is destroyed with the fixture after the test, and a pointer left behind would
    // dangle.
    void SetUp() override { LangueDuTexte::utiliserLeReconnaisseur(&scripte); }
    void TearDown() override { LangueDuTexte::utiliserLeReconnaisseur(nullptr); }
    // The answer stays in force until the next call. The recorded calls are left alone, so a test
    // that changes the answer halfway goes on counting in appels.
    void repondre(QList<HypotheseDeLangue> reponse) { scripte.reponse = std::move(reponse); }
    ReconnaisseurScripte scripte;
};

std::string s(const QString& texte)
{
    return texte.toStdString();
}

TEST_F(AScriptedRecogniser, needsTheBestHypothesisToReachTheThresholdAndBeatAllOthers)
{
    struct Cas {
        QList<HypotheseDeLangue> reponse;
        std::optional<L> attendu;
    };
    // The threshold is inclusive: 0.65 passes and 0.6499 does not. The best is found by value, not
    // by position, so es at 0.8 wins although it comes second. It must also be strictly ahead: en
    // and fr at 0.7 both pass the threshold and cancel out, and so do en and de at 0.9 behind a
    // first entry of 0.8. An unknown code gives no language even at 0.95.
    const Cas cas[] = {
        {{{u"en"_s, 0.6499}, {u"fr"_s, 0.3501}}, std::nullopt}, {{{u"en"_s, 0.65}, {u"fr"_s, 0.35}}, L::anglais},
        {{{u"fr"_s, 0.2}, {u"es"_s, 0.8}}, L::espagnol},  // dans le désordre
        {{{u"de"_s, 0.9}}, L::allemand},                  // sans confirmation ici
        {{{u"en"_s, 0.7}, {u"fr"_s, 0.7}}, std::nullopt}, // égalité au-dessus du seuil
        {{{u"fr"_s, 0.5}, {u"de"_s, 0.5}}, std::nullopt},
        {{{u"fr"_s, 0.8}, {u"en"_s, 0.9}, {u"de"_s, 0.9}}, std::nullopt}, {{}, std::nullopt},
        {{{u"it"_s, 0.95}}, std::nullopt}, // une langue hors table
    };
    for (const Cas& c : cas) {
        repondre(c.reponse);
        // The same French sentence serves all the cases, so a difference in the result can come
        // only from the scripted hypotheses.
        EXPECT_EQ(LangueDuTexte::reconnaitre(u"Un texte assez long"_s), c.attendu) << c.reponse.first().probabilite;
    }
}

TEST_F(AScriptedRecogniser, givesTheRecogniserTheTextInLowerCaseAndTheFiveLanguages)
{
    repondre({{u"en"_s, 0.9}});
    EXPECT_EQ(LangueDuTexte::reconnaitre(u"SUNSET Über İstanbul"_s), L::anglais);
    // Lower-casing lengthens this text: İ (U+0130) becomes i followed by the combining dot U+0307.
    // The expected string spells that out, as the two forms look alike on screen.
    EXPECT_EQ(scripte.texte, u"sunset über i\u0307stanbul"_s);
    // Lists are compared with their order, so moving a language in the table breaks this line. The
    // maximum of 5 matches the five languages asked for.
    EXPECT_EQ(scripte.langues, (QStringList{u"en"_s, u"fr"_s, u"de"_s, u"es"_s, u"zh-Hans"_s}));
    EXPECT_EQ(scripte.maximum, 5);
}

TEST_F(AScriptedRecogniser, doesNotSubmitATooShortText)
{
    // At 0.99 the answer would pass the threshold, so a missing result below can come only from
    // the length check.
    repondre({{u"fr"_s, 0.99}});
    for (const QString& court : {u"Le"_s, u"é"_s, u"e\u0301t"_s, u""_s, u"中"_s})
        EXPECT_EQ(LangueDuTexte::reconnaitre(court), std::nullopt) << s(court);
    // Zero calls show that the length is checked before the recogniser is asked, not on its
    // answer.
    EXPECT_EQ(scripte.appels, 0);
    EXPECT_EQ(LangueDuTexte::reconnaitre(u"été"_s), L::francais);
    repondre({{u"zh-Hans"_s, 0.99}});
    EXPECT_EQ(LangueDuTexte::reconnaitre(u"中文"_s), L::chinois);
    // One call for "été" and one for "中文"; the five short texts added none.
    EXPECT_EQ(scripte.appels, 2);
}

TEST_F(AScriptedRecogniser, acceptsChineseOnlySimplifiedAndWithoutKanaOrHangul)
{
    // The recogniser claims simplified Chinese for each text below, even the English one, so the
    // refusals come from looking at the characters.
    repondre({{u"zh-Hans"_s, 0.95}});
    // One traditional character is enough to refuse a text, unless it is exempt. 後 alone passes in
    // the fourth text; in the fifth, 陽 is added and the text is refused.
    const std::pair<QString, bool> cas[] = {
        {u"港口的日落"_s, true}, {u"一座古老的石桥横跨城堡下方的河流。"_s, true},
        {u"晨霧中的舊漁船"_s, false},                                                      // traditionnel
        {u"午後的阳光"_s, true},                                                           // 後 est exempté
        {u"午後的陽光"_s, false}, {u"他的著作很有名"_s, true}, {u"港に沈む夕日"_s, false}, // kana
        {u"서울의 야경"_s, false},                                                         // hangul
        {u"sunset harbour"_s, false},                                                      // sans idéogramme
    };
    // The optional has to be written out, because a bare L::chinois and std::nullopt have no
    // common type for the conditional operator.
    for (const auto& [texte, chinois] : cas)
        EXPECT_EQ(LangueDuTexte::reconnaitre(texte), chinois ? std::optional(L::chinois) : std::nullopt) << s(texte);
}

TEST_F(AScriptedRecogniser, acceptsGermanAndSpanishOnlyWhenConfirmedOrExpected)
{
    repondre({{u"de"_s, 0.9}});
    // langue() trims the text before it goes to the recogniser: the two leading spaces and the
    // final line break are gone from what scripte recorded.
    EXPECT_EQ(LangueDuTexte::langue(u"  Der Hund spielt mit dem Ball\n"_s), L::allemand);
    EXPECT_EQ(scripte.texte, u"der hund spielt mit dem ball"_s);
    // The confirmation reads the text with its capitals, not the lower-cased copy given to the
    // recogniser. In lower case, "hund" and "katze" would pass for content words and the text
    // would be accepted.
    EXPECT_EQ(LangueDuTexte::langue(u"Der Hund und die Katze"_s), std::nullopt);
    EXPECT_EQ(LangueDuTexte::langue(u"Hundeausstellung"_s), std::nullopt);
    // An expected language replaces the confirmation by function words, but only if it is the one
    // recognised: expecting Spanish does not help a German answer.
    EXPECT_EQ(LangueDuTexte::langue(u"Hundeausstellung"_s, {L::allemand}), L::allemand);
    EXPECT_EQ(LangueDuTexte::langue(u"Hundeausstellung"_s, {L::espagnol}), std::nullopt);

    repondre({{u"es"_s, 0.9}});
    EXPECT_EQ(LangueDuTexte::langue(u"el perro y el gato"_s), L::espagnol);
    // The lower-case "the" marks the text as partly English, which cancels the confirmation that
    // the same Spanish words gave one line above.
    EXPECT_EQ(LangueDuTexte::langue(u"el perro y el gato near the sea"_s), std::nullopt);

    // French has no table of function words, so the recogniser's answer is enough by itself.
    repondre({{u"fr"_s, 0.9}});
    EXPECT_EQ(LangueDuTexte::langue(u"Coucher de soleil"_s), L::francais);
}

TEST_F(AScriptedRecogniser, requiresARecognisedConfirmedLanguageAndNoEnglishWordForCertainty)
{
    // The second argument is the language claimed and the third the one recognised. Certainty
    // needs the two to agree, function words that confirm the claim, and no English word; the next
    // lines remove one condition at a time.
    EXPECT_TRUE(LangueDuTexte::estSurementEn(u"Der Hund spielt mit dem Hasen im Garten"_s, L::allemand, L::allemand));
    EXPECT_FALSE(LangueDuTexte::estSurementEn(u"Der Hund spielt mit dem Hasen im Garten"_s, L::allemand, L::espagnol));
    EXPECT_FALSE(LangueDuTexte::estSurementEn(u"Der Hund spielt mit dem Hasen im Garten"_s, L::allemand, std::nullopt));
    // "ball" est un mot anglais.
    EXPECT_FALSE(LangueDuTexte::estSurementEn(u"Der Hund spielt mit dem Ball"_s, L::allemand, L::allemand));
    EXPECT_FALSE(LangueDuTexte::estSurementEn(u"Der Hund und die Katze"_s, L::allemand, L::allemand));
    EXPECT_TRUE(LangueDuTexte::estSurementEn(u"港口的日落"_s, L::chinois, L::chinois));
    EXPECT_FALSE(LangueDuTexte::estSurementEn(u"港口的日落 sunset"_s, L::chinois, L::chinois));
    EXPECT_FALSE(LangueDuTexte::estSurementEn(u""_s, L::chinois, L::chinois));
    // For English and French the answer is no even when claim and recognition agree, whichever of
    // the two languages the text is written in.
    for (const L langue : {L::anglais, L::francais}) {
        EXPECT_FALSE(LangueDuTexte::estSurementEn(u"Sunset over the harbour"_s, langue, langue));
        EXPECT_FALSE(LangueDuTexte::estSurementEn(u"Coucher de soleil sur le port"_s, langue, langue));
    }
    // The recognised language comes in as an argument, so estSurementEn() must not consult the
    // recogniser itself.
    EXPECT_EQ(scripte.appels, 0);
}

TEST(LangueDuTexte, findsFunctionWordsByTheRulesOfCapitalsAndEnglish)
{
    struct Cas {
        QString texte;
        L langue;
        // The number of distinct function words found, then whether an English one was met. "el
        // perro y el gato" gives 2, since "el" counts once.
        LangueDuTexte::MotsMarqueurs compte;
        bool confirme;
    };
    // A capital rules a function word out unless it is an article with only its first letter
    // raised: "Der" and "Ein" count, "Mit" and "UND" do not. A lower-case English function word
    // sets the flag and brings the count to 0. With two or more words counted, the confirmed rows
    // also hold a lower-case word that is no function word, such as "spielt" or "perro"; German
    // nouns with their capitals do not serve.
    const Cas cas[] = {
        {u"Der Hund spielt mit dem Ball"_s, L::allemand, {3, false}, true},
        {u"Der Hund und die Katze"_s, L::allemand, {3, false}, false}, // pas de mot de contenu
        {u"DER HUND UND DIE KATZE"_s, L::allemand, {0, false}, false},
        {u"Hund UND Katze mit Ball"_s, L::allemand, {1, false}, false},
        {u"Ein Hund spielt mit dem Ball"_s, L::allemand, {3, false}, true},
        {u"Mit dem Hund im Park"_s, L::allemand, {2, false}, false}, // « Mit » n'est pas un article
        {u"Spaziergang u\u0308ber die Brücke"_s, L::allemand, {2, false}, false},
        {u"spaziergang über die brücke"_s, L::allemand, {2, false}, true}, // « über » décomposé ou non
        {u"el perro y el gato"_s, L::espagnol, {2, false}, true},
        {u"El perro juega con la pelota"_s, L::espagnol, {3, false}, true},
        {u"el perro y el gato the end"_s, L::espagnol, {0, true}, false},
        {u"The dog y el gato con su amigo"_s, L::espagnol, {4, false}, true}, // « The » en capitale ne compte pas
        {u"la playa de las catedrales"_s, L::espagnol, {2, false}, true},
        {u"la plage de la ville"_s, L::francais, {0, false}, false}, // pas de mots outils français
        {u""_s, L::allemand, {0, false}, false},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(LangueDuTexte::compterMotsMarqueurs(c.texte, c.langue), c.compte) << s(c.texte);
        EXPECT_EQ(LangueDuTexte::aDesMotsMarqueurs(c.texte, c.langue), c.confirme) << s(c.texte);
    }
}

TEST(LangueDuTexte, findsATextForeignByItsIdeographsOrFunctionWords)
{
    EXPECT_TRUE(LangueDuTexte::sembleEtranger(u"  港口的日落 "_s));
    EXPECT_TRUE(LangueDuTexte::sembleEtranger(u"Die Kinder spielen am Strand mit dem Hund"_s));
    EXPECT_TRUE(LangueDuTexte::sembleEtranger(u"los niños juegan en la playa"_s));
    EXPECT_FALSE(LangueDuTexte::sembleEtranger(u"Children playing on the beach"_s));
    // French is not reported as foreign, for lack of a table of French function words.
    EXPECT_FALSE(LangueDuTexte::sembleEtranger(u"Coucher de soleil sur le port de Marseille"_s));
    EXPECT_FALSE(LangueDuTexte::sembleEtranger(u" \n\t"_s));
}

TEST(LangueDuTexte, takesRunsOfLettersAsWords)
{
    EXPECT_EQ(LangueDuTexte::mots(u"l'été"_s), (QStringList{u"l"_s, u"été"_s}));
    EXPECT_EQ(
        LangueDuTexte::mots(u"  New-York, 2024 : 港口的日落!"_s), (QStringList{u"New"_s, u"York"_s, u"港口的日落"_s}));
    EXPECT_EQ(LangueDuTexte::mots(u"e\u0301te\u0301"_s), QStringList{u"été"_s});
    EXPECT_TRUE(LangueDuTexte::mots(u"1984 — !"_s).isEmpty());
}

TEST(LangueDuTexte, recognisesEnglishByFunctionWordsAndVocabulary)
{
    EXPECT_TRUE(LangueDuTexte::contientDeLAnglais(u"港口 sunset"_s, L::chinois));
    EXPECT_TRUE(LangueDuTexte::contientDeLAnglais(u"Die Farben des Herbstes: colours"_s, L::allemand));
    EXPECT_TRUE(LangueDuTexte::contientDeLAnglais(u"Hafen of Hamburg"_s, L::allemand));
    EXPECT_FALSE(LangueDuTexte::contientDeLAnglais(u"港口的日落"_s, L::chinois));
    EXPECT_FALSE(LangueDuTexte::contientDeLAnglais(u"Sonnenuntergang über dem Hafen"_s, L::allemand));
    // « die » est un mot anglais, mais c'est aussi un mot outil allemand.
    EXPECT_FALSE(LangueDuTexte::contientDeLAnglais(u"die Katze"_s, L::allemand));
    // The language passed in decides which words are excused: "die" is excused for German, but in
    // a text said to be Chinese it counts as English.
    EXPECT_TRUE(LangueDuTexte::contientDeLAnglais(u"die Katze"_s, L::chinois));
    // Les mots d'une lettre ne comptent pas.
    EXPECT_FALSE(LangueDuTexte::contientDeLAnglais(u"港 a 口"_s, L::chinois));
}

TEST(LangueDuTexte, addsAmericanFormsAsSpellingVariants)
{
    // The word itself comes first, followed by its American form if there is one. "tour", "four"
    // and "hours" must stay alone: cutting the u blindly would yield "tor", "for" and "hors".
    EXPECT_EQ(LangueDuTexte::variantesOrthographiques(u"organisations"_s),
        (QStringList{u"organisations"_s, u"organizations"_s}));
    EXPECT_EQ(LangueDuTexte::variantesOrthographiques(u"colours"_s), (QStringList{u"colours"_s, u"colors"_s}));
    EXPECT_EQ(LangueDuTexte::variantesOrthographiques(u"theatre"_s), (QStringList{u"theatre"_s, u"theater"_s}));
    EXPECT_EQ(LangueDuTexte::variantesOrthographiques(u"catalogues"_s), (QStringList{u"catalogues"_s, u"catalogs"_s}));
    EXPECT_EQ(LangueDuTexte::variantesOrthographiques(u"tour"_s), QStringList{u"tour"_s});
    EXPECT_EQ(LangueDuTexte::variantesOrthographiques(u"four"_s), QStringList{u"four"_s});
    EXPECT_EQ(LangueDuTexte::variantesOrthographiques(u"hours"_s), QStringList{u"hours"_s});
}

TEST(LangueDuTexte, findsKanaAndHangulByTheirRanges)
{
    EXPECT_TRUE(LangueDuTexte::contientKanaOuHangul(u"\u3041"_s));
    EXPECT_TRUE(LangueDuTexte::contientKanaOuHangul(u"カメラ"_s));
    EXPECT_TRUE(LangueDuTexte::contientKanaOuHangul(u"\uFF76"_s)); // katakana demi-chasse
    EXPECT_TRUE(LangueDuTexte::contientKanaOuHangul(u"한국"_s));
    EXPECT_TRUE(LangueDuTexte::contientKanaOuHangul(u"\u1100"_s));
    EXPECT_FALSE(LangueDuTexte::contientKanaOuHangul(u"\u30FB\u30FC"_s)); // point médian et trait d'allongement
    EXPECT_FALSE(LangueDuTexte::contientKanaOuHangul(u"港口的日落"_s));
    EXPECT_TRUE(LangueDuTexte::contientDesIdeogrammes(u"abc 日"_s));
    // U+20000 takes two UTF-16 units, so the search has to join surrogate pairs; looking at single
    // QChars would miss it.
    EXPECT_TRUE(LangueDuTexte::contientDesIdeogrammes(u"\U00020000"_s)); // hors du plan de base
    EXPECT_FALSE(LangueDuTexte::contientDesIdeogrammes(u"カメラ"_s));
}

TEST(LangueDuTexte, hasTablesOfTheirSizes)
{
    // The sizes catch an entry lost or added by accident, so a deliberate change to a table has to
    // change its number here too.
    EXPECT_EQ(LangueDuTexte::motsMarqueurs().keys(), (QList<L>{L::allemand, L::espagnol}));
    EXPECT_EQ(LangueDuTexte::motsMarqueurs().value(L::espagnol).size(), 34);
    EXPECT_EQ(LangueDuTexte::motsMarqueurs().value(L::allemand).size(), 40);
    EXPECT_EQ(LangueDuTexte::articlesAmbigus().size(), 11);
    EXPECT_EQ(LangueDuTexte::motsOutilsAnglais().size(), 36);
    EXPECT_EQ(LangueDuTexte::exemptionsDuTestTraditionnel().size(), 18);
    EXPECT_EQ(LangueDuTexte::languesReconnues().size(), 5);
}

TEST(VocabulaireAnglais, knowsTheWordsAndTheirAmericanForms)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(u"mots"_s);
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    // The bytes cc 81 are the combining acute accent in UTF-8, so the file holds a decomposed
    // "café" while the lookup below uses the composed one. The empty last line checks that a blank
    // entry does no harm.
    fichier.write("color\nParis\ndog's\ncafe\xcc\x81\norganization\n\n");
    fichier.close();

    // The second path does not exist: a missing list is passed over and the words of the first
    // remain usable.
    VocabulaireAnglais vocabulaire({chemin, dossier.filePath(u"absent"_s)});
    EXPECT_TRUE(vocabulaire.contient(u"color"_s));
    // "colour" and "organisation" are not in the file; they are found through their American
    // forms. Plurals get no such help, so "colors" stays unknown.
    EXPECT_TRUE(vocabulaire.contient(u"colour"_s));
    EXPECT_TRUE(vocabulaire.contient(u"organisation"_s));
    EXPECT_TRUE(vocabulaire.contient(u"café"_s));   // composé ou décomposé
    EXPECT_FALSE(vocabulaire.contient(u"paris"_s)); // les noms propres sont écartés
    EXPECT_FALSE(vocabulaire.contient(u"dog"_s));
    EXPECT_FALSE(vocabulaire.contient(u"colors"_s));

    VocabulaireAnglais sansListe({dossier.filePath(u"absent"_s)});
    EXPECT_FALSE(sansListe.contient(u"color"_s));
}

TEST(VocabulaireAnglais, joinsTheAmericanAndBritishSpellingsOfTheSystem)
{
    // No list is given here, so the result depends on the words that the shared vocabulary finds
    // on the machine running the test.
    VocabulaireAnglais& vocabulaire = VocabulaireAnglais::partage();
    for (const QString& mot : {u"harbour"_s, u"color"_s, u"colour"_s, u"organisation"_s, u"sunset"_s})
        EXPECT_TRUE(vocabulaire.contient(mot)) << s(mot);
    // Foreign words must stay out: if "hafen" were known, contientDeLAnglais() would report
    // English in plain German text.
    for (const QString& mot : {u"hafen"_s, u"playa"_s, u"港口"_s})
        EXPECT_FALSE(vocabulaire.contient(mot)) << s(mot);
}

} // namespace
