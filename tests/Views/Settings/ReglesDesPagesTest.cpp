// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Langues/LangueInterface.h"
#include "Models/Texte/ReglesDeTexte.h"
#include "Views/Settings/CategorySettings.h"
#include "Views/Settings/CharacterSettings.h"
#include "Views/Settings/GenerationSettings.h"
#include "Views/Settings/NombreBorne.h"
#include "Views/Settings/OngletsDesReglages.h"
#include "Views/Settings/SettingsView.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

// Rounding is pinned around one half: 740.6 less 200 is 540.6 and gives 541, 740.5 also gives 541,
// and 740.4 gives 540. 1080 lands exactly on the upper bound, and 1200 would give 1000 but is cut
// to 880.
TEST(TheSettingsHeight, isTheVisibleHeightLessTwoHundredKeptBetween540And880)
{
    const struct {
        std::optional<double> visible;
        // A missing visible height yields the lower bound, 540.
        int hauteur;
    } cas[] = {
        {700, 540},
        {1000, 800},
        {1200, 880},
        {740.6, 541},
        {740.5, 541},
        {740.4, 540},
        {1080, 880},
        {std::nullopt, 540},
    };
    // The failure message prints -1 for the case that has no visible height, since an empty
    // optional has no value to show.
    for (const auto& c : cas)
        EXPECT_EQ(c.hauteur, hauteurDesReglages(c.visible)) << (c.visible ? *c.visible : -1.0);
}

// Tag and position part ways after 3: the fifth tab, at index 4, carries tag 5. A tag that no tab
// carries, negative ones included, gives -1, so callers must check before using the result as an
// index.
TEST(TheSettingsTabs, carryTheirTagsInTabBarOrderAndNoneCarriesFour)
{
    const struct {
        int tag;
        int index;
    } cas[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {5, 4}, {4, -1}, {7, -1}, {-1, -1}};
    for (const auto& c : cas)
        EXPECT_EQ(c.index, indexDeLOnglet(c.tag)) << c.tag;
}

// Cleaning and judging are two steps: nettoyer decides which characters stay, then invalide judges
// what stayed. An entry cleaned down to nothing, such as "abc", is not wrong, whereas a number
// below the range is wrong even while it may still be being typed.
TEST(ABoundedEntry, keepsFourNumbersAndIsWrongOutsideItsRange)
{
    const Plage motsCles{10, 40};
    const Plage legende{80, 400};
    // The superscript and the Arabic-Indic digits survive cleaning yet count as wrong, because
    // they are number characters that do not read as a value in range. The last case uses
    // characters of two UTF-16 units each, which must come through whole rather than as split
    // surrogates.
    const struct {
        const char* cas;
        QString tape;
        Plage plage;
        QString garde;
        bool invalide;
    } cas[] = {
        {"six digits", u"123456"_s, motsCles, u"1234"_s, true},
        {"letters vanish", u"2a0b"_s, motsCles, u"20"_s, false},
        {"only letters", u"abc"_s, motsCles, QString(), false},
        {"a superscript two is a number but no digit", u"\u00b2"_s, motsCles, u"\u00b2"_s, true},
        {"Arabic-Indic digits are numbers but no ASCII digits", u"\u0661\u0665"_s, motsCles, u"\u0661\u0665"_s, true},
        {"a sign is no number", u"-15"_s, motsCles, u"15"_s, false},
        {"1 of 80-400", u"1"_s, legende, u"1"_s, true},
        {"15 of 80-400", u"15"_s, legende, u"15"_s, true},
        {"150 of 80-400", u"150"_s, legende, u"150"_s, false},
        {"1500 of 80-400", u"1500"_s, legende, u"1500"_s, true},
        {"empty", QString(), legende, QString(), false},
        {"a number outside the basic plane", u"\U0001D7CF\U0001D7D0"_s, motsCles, u"\U0001D7CF\U0001D7D0"_s, true},
    };
    for (const auto& c : cas) {
        // The verdict is taken on the cleaned text, not the typed one: "-15" loses its sign,
        // becomes "15" and is accepted for 10 to 40.
        const QString garde = SaisieBornee::nettoyer(c.tape);
        EXPECT_EQ(c.garde, garde) << c.cas;
        EXPECT_EQ(c.invalide, SaisieBornee::invalide(garde, c.plage)) << c.cas;
    }
    // The prompt joins the two bounds with an en dash, not a hyphen.
    EXPECT_EQ(u"10\u201340"_s, SaisieBornee::invite(motsCles));
}

// The last argument is the value already held. An empty result means there is nothing to write,
// whether the entry is unreadable, out of range or equal to that value: 200 over 200 stores
// nothing, 79 falls just below 80, and 400 is allowed because the bounds are included.
TEST(ABoundedEntry, storesOnlyAWholeNumberInsideTheRangeThatDiffers)
{
    const Plage plage{80, 400};
    EXPECT_EQ(std::optional<qint64>(150), SaisieBornee::aStocker(u"150"_s, plage, 200));
    EXPECT_EQ(std::nullopt, SaisieBornee::aStocker(u"200"_s, plage, 200));
    EXPECT_EQ(std::nullopt, SaisieBornee::aStocker(u"1500"_s, plage, 200));
    EXPECT_EQ(std::nullopt, SaisieBornee::aStocker(u"79"_s, plage, 200));
    EXPECT_EQ(std::optional<qint64>(400), SaisieBornee::aStocker(u"+400"_s, plage, 200));
    EXPECT_EQ(std::nullopt, SaisieBornee::aStocker(QString(), plage, 200));
    // Twenty nines exceed the largest qint64, so reading must fail rather than wrap round to a
    // number that could pass the range check.
    EXPECT_EQ(std::nullopt, SaisieBornee::lire(u"99999999999999999999"_s)) << "beyond 64 bits";
    EXPECT_EQ(std::nullopt, SaisieBornee::lire(u"+"_s));
}

// No announcement and an empty one give the same two languages. Chinese then German announced
// comes out as German then Chinese, so the order does not follow the announcement.
TEST(TheOfferedLanguages, areEnglishAndFrenchThenTheAnnouncedOnesInOrder)
{
    using L = MetadataLanguage;
    EXPECT_EQ((QList<L>{L::anglais, L::francais}), languesOffertes(std::nullopt));
    EXPECT_EQ((QList<L>{L::anglais, L::francais}), languesOffertes(QList<L>{}));
    EXPECT_EQ((QList<L>{L::anglais, L::francais, L::allemand, L::chinois}),
        languesOffertes(QList<L>{L::chinois, L::allemand}));
}

namespace {

// Flattens each group to one line, the root's full id, a colon, then the children, so that a whole
// result compares with a list of strings. A child loses its first 7 characters, the length of
// "medtop:".
QStringList codes(const QList<GroupeDeSujets>& groupes)
{
    QStringList liste;
    for (const GroupeDeSujets& g : groupes) {
        QString ligne = g.racine.id() + u':';
        for (const auto& enfant : g.enfants)
            ligne += u' ' + enfant.id().mid(7);
        liste << ligne;
    }
    return liste;
}

// Counts the children of all the groups together, leaving the roots out.
qsizetype enfants(const QList<GroupeDeSujets>& groupes)
{
    qsizetype n = 0;
    for (const GroupeDeSujets& g : groupes)
        n += g.enfants.size();
    return n;
}

} // namespace

// The bare "medtop:" prefix, in either case, filters nothing, just like blanks.
TEST(TheTopicResults, keepEveryGroupWholeForABlankSearch)
{
    for (const QString& blanc : {QString(), u"   "_s, u"\t \t"_s, u"medtop:"_s, u"MEDTOP:"_s}) {
        const QList<GroupeDeSujets> groupes = resultats(blanc);
        EXPECT_EQ(17, groupes.size()) << blanc.toStdString();
        EXPECT_EQ(120, enfants(groupes)) << blanc.toStdString();
    }
    EXPECT_FALSE(rechercheActive(u" \t "_s));
    // The prefix alone still counts as an active search although it keeps every group, so whether
    // a search is active cannot be deduced from the results.
    EXPECT_TRUE(rechercheActive(u"medtop:"_s));
}

TEST(TheTopicResults, keepAWholeGroupWhenItsTopicMatchesAndOnlyMatchingChildrenOtherwise)
{
    // Confirms the label first, so that the unaccented search below really tests a match that
    // ignores accents.
    const MediaTopics::Sujet economie = MediaTopics::parCode().value(u"medtop:04000000"_s);
    ASSERT_EQ(u"économie et finances"_s.toLower(), economie.fr.toString().toLower());

    const QList<GroupeDeSujets> parLibelle = resultats(u"economie"_s);
    ASSERT_FALSE(parLibelle.isEmpty());
    // Looks the group up by code because other groups may match the same word.
    const auto groupe = std::find_if(parLibelle.begin(), parLibelle.end(),
        [](const GroupeDeSujets& g) { return g.racine.code == u"medtop:04000000"; });
    ASSERT_NE(parLibelle.end(), groupe);
    EXPECT_EQ(MediaTopics::enfants(u"medtop:04000000"_s).size(), groupe->enfants.size())
        << "a matching first-level topic keeps all its children";

    // A second-level topic found by its own code: its group alone, holding it alone.
    const MediaTopics::Sujet enfant = MediaTopics::enfants(u"medtop:04000000"_s).constLast();
    // The blanks around the code must be trimmed, and the code is found without its "medtop:"
    // prefix.
    const QList<GroupeDeSujets> parCode = resultats(u"  "_s + enfant.code.mid(7) + u"\t"_s);
    EXPECT_EQ(QStringList{u"medtop:04000000: "_s + enfant.code.mid(7)}, codes(parCode));

    // By an English label, whatever the interface language.
    const QList<GroupeDeSujets> anglais = resultats(enfant.en.toString().toUpper());
    // Other topics may share the label, so only the presence of this child under its own parent is
    // required.
    EXPECT_TRUE(std::any_of(anglais.begin(), anglais.end(),
        [&](const GroupeDeSujets& g) { return g.racine.code == enfant.parent && g.enfants.contains(enfant); }));

    EXPECT_TRUE(resultats(u"zzqx"_s).isEmpty());
    // Digits common to many codes keep every group that holds one.
    EXPECT_EQ(17, resultats(u"000"_s).size());
}

// In the extra characters case, removing the four signs leaves several spaces in a row, which
// shrink to one: "Prix 1 5 é". Chinese text under ASCII loses everything and shows the same dash
// as an empty sample. Upper case may lengthen the text, as "ß" becomes "SS".
TEST(TheCharacterPreview, isTheTextAsWrittenUnderTheRules)
{
    const QString echantillon = u"Château d'Èze — «vue» sur la Côte d'Azur, 25°C"_s;
    const struct {
        const char* cas;
        QString texte;
        ReglesDeTexte regles;
        QString attendu;
    } cas[] = {
        {"rules off", echantillon, {}, echantillon},
        {"ASCII", echantillon, {true, {}, false}, u"Chateau d'Eze - \"vue\" sur la Cote d'Azur, 25 degC"_s},
        {"extra characters only", u"Prix #1 @ 5 $ % é"_s, {false, u"#@$%"_s, false}, u"Prix 1 5 é"_s},
        {"Chinese only under ASCII", u"长城"_s, {true, {}, false}, u"\u2014"_s},
        {"upper case alone", u"straße été"_s, {false, {}, true}, u"STRASSE ÉTÉ"_s},
        {"empty sample", QString(), {}, u"\u2014"_s},
    };
    for (const auto& c : cas)
        EXPECT_EQ(c.attendu, apercuDesCaracteres(c.texte, c.regles)) << c.cas;
}

TEST(TheCharacterFooter, joinsItsSentencesWithASpaceExceptInChinese)
{
    for (const LangueInterface langue : Vocabulaire<LangueInterface>::cas) {
        const QString premiere = traduireEn(langue, u"Les noms de fichiers ne changent pas."_s);
        const QString pied = piedDesRegles(langue);
        // The index below is the length of the first sentence, which means something only if the
        // footer starts with it.
        ASSERT_TRUE(pied.startsWith(premiere)) << rawValue(langue).toStdString();
        const QChar suivant = pied.at(premiere.size());
        // Compares two truths, so it fails both for a space in Chinese and for a missing one
        // elsewhere.
        EXPECT_EQ(langue != LangueInterface::chinois, suivant == u' ') << rawValue(langue).toStdString();
        // The second sentence begins right after the join, which rules out a doubled space.
        EXPECT_NE(u' ', pied.at(premiere.size() + (langue == LangueInterface::chinois ? 0 : 1)));
    }
}
