// SPDX-License-Identifier: GPL-3.0-or-later
#include "Runs/AnalysisResult.h"
#include "Runs/CategoriesProposees.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Checks how AnalysisResult::lire turns the service's JSON answer into texts, categories, people,
// flags and places, and that members of the wrong type fall back to defaults. The helper lire
// passes the real category lines, and fiche goes through it to reach the French sheet, so the
// keyword and title tests look at one field at a time. Most tests are tables that feed one small
// answer per row. The last test pins down the category lines that the text matching relies on.
AnalysisResult lire(const QJsonObject& fields, MetadataLanguage langue = MetadataLanguage::francais)
{
    return AnalysisResult::lire(fields, langue, categoriesProposees());
}

// value() gives an empty sheet when none is stored under French, so a missing sheet looks the same
// as an empty one here.
FicheDeLangue fiche(const QJsonObject& fields)
{
    return lire(fields).fiches.value(MetadataLanguage::francais);
}

// Rows without a name of their own are identified by their compact JSON in failure messages.
std::string json(const QJsonObject& objet)
{
    return QJsonDocument(objet).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace

TEST(AnAnswerReader, readsAWholeAnswerIntoTheSheetOfTheRunsLanguage)
{
    const QJsonObject fields{
        {u"title"_s, u"  Coucher de soleil sur la dune  "_s},
        {u"caption"_s, u"Une dune au soir.\n"_s},
        {u"tags"_s, QJsonArray{u"dune"_s, u"soir"_s}},
        {u"category"_s, u"medtop:20000053"_s},
        {u"people"_s, u"2"_s},
        {u"identifiable_faces"_s, true},
        {u"readable_plates"_s, 1},
        {u"place"_s, u"Pilat"_s},
        {u"region"_s, u"Nouvelle-Aquitaine"_s},
        {u"country"_s, u"France"_s},
        {u"country_code"_s, u"fr"_s},
        {u"ignored"_s, u"x"_s},
    };
    AnalysisResult attendu;
    // The sheet is filed under the language of the run, German here, although the text is French:
    // the language is not detected. Title and caption lose their outer white space.
    attendu.fiches.insert(MetadataLanguage::allemand,
        {u"Coucher de soleil sur la dune"_s, u"Une dune au soir."_s, {u"dune"_s, u"soir"_s}});
    attendu.region = u"Nouvelle-Aquitaine"_s;
    attendu.country = u"France"_s;
    attendu.countryCode = u"FR"_s;
    // The answer gives only a second-level code. It becomes the secondary category, and its parent
    // is filled in as the primary one.
    attendu.primaryCategory = u"medtop:16000000"_s;
    attendu.secondaryCategory = u"medtop:20000053"_s;
    attendu.peopleCount = PeopleCount::deux;
    attendu.visageIdentifiable = true;
    // The number 1 counts as true, as the JSON true does for faces.
    attendu.plaqueIdentifiable = true;
    attendu.suggestedLocation = u"Pilat"_s;
    EXPECT_EQ(lire(fields, MetadataLanguage::allemand), attendu);
}

TEST(AnAnswerReader, givesEmptyTextsAndDefaultsForMissingOrMistypedMembers)
{
    AnalysisResult vide;
    vide.fiches.insert(MetadataLanguage::francais, {});
    EXPECT_EQ(lire({}), vide); // an empty sheet is still stored under the language

    // Nothing is converted: a comma-separated string is not split into keywords, the number 3 is
    // not read as a people count though the text "2" is, and neither the text "true" nor the
    // number 2 sets a flag.
    const QJsonObject mauvaisTypes{
        {u"title"_s, 12},
        {u"caption"_s, QJsonValue::Null},
        {u"tags"_s, u"plage, mer"_s},
        {u"category"_s, QJsonArray{u"sport"_s}},
        {u"people"_s, 3},
        {u"identifiable_faces"_s, u"true"_s},
        {u"readable_plates"_s, 2},
        {u"place"_s, QJsonObject{}},
        {u"country_code"_s, false},
    };
    EXPECT_EQ(lire(mauvaisTypes), vide);
}

TEST(AnAnswerReader, cleansKeywordsOfSeparatorsRepeatsAndOverlongOnes)
{
    // Sixty characters is the longest keyword kept. One of 61 is dropped whole, not shortened.
    const QString soixante(60, u'm');
    // Repeats are found without regard to case once the ends are cleaned, and the first spelling
    // stays: "Plage" then "plage " leaves "Plage". Separators go only at the ends, so "#voyage,"
    // becomes "voyage" while "a;b" is kept. The number 7 is skipped.
    const struct {
        const char* cas;
        QJsonArray tags;
        QStringList attendu;
    } cas[] = {
        {"repeats and separators", {u"Plage"_s, u"plage "_s, u"#voyage,"_s, u""_s, 7}, {u"Plage"_s, u"voyage"_s}},
        {"length limit", {soixante, QString(soixante + u"x"_s)}, {soixante}},
        {"line feed", {u"coucher\nde soleil"_s}, {u"coucher de soleil"_s}},
        {"only separators", {u" ;. "_s, u"#"_s}, {}},
        {"inner punctuation kept", {u"Saint-Malo."_s, u"a;b"_s}, {u"Saint-Malo"_s, u"a;b"_s}},
    };
    for (const auto& c : cas)
        EXPECT_EQ(fiche({{u"tags"_s, c.tags}}).motsCles, c.attendu) << c.cas;
}

TEST(AnAnswerReader, cutsALongTitleAtItsLastSpaceWhenThatComesLateEnough)
{
    const QString a199(199, u'a');
    // Up to 256 characters a title is kept whole. At 257, with 199 letters, a comma, a space and
    // 56 letters, the cut goes back to the space and drops the comma, leaving 199. A space after
    // only 100 letters comes too early, so the cut stays at 256: 100, the space and 155. An e with
    // a combining accent is two code units but counts as one character.
    const struct {
        const char* cas;
        QString titre;
        QString attendu;
    } cas[] = {
        {"256 characters", QString(256, u'x'), QString(256, u'x')},
        {"257 characters, late space", a199 + u", "_s + QString(56, u'b'), a199},
        {"300 characters, early space", QString(100, u'a') + u' ' + QString(199, u'b'),
            QString(100, u'a') + u' ' + QString(155, u'b')},
        {"trimmed before counting", u"  "_s + QString(256, u'x') + u"  "_s, QString(256, u'x')},
        {"accented letters counted as one", QString(300, u'e').replace(u'e', u"e\u0301"_s),
            QString(256, u'e').replace(u'e', u"e\u0301"_s)},
    };
    for (const auto& c : cas)
        EXPECT_EQ(fiche({{u"title"_s, c.titre}}).titre, c.attendu) << c.cas;
}

TEST(AnAnswerReader, placesSecondLevelTopicsUnderTheirParent)
{
    // Text matching returns the whole category line, so the "Arts" row is compared with the first
    // line itself.
    const QString premiereLigne = categoriesProposees().first();
    // Resolved codes and labels come back as bare codes, whereas a text match comes back as a full
    // line with its label. When both texts name the environment topic, the second adds no
    // secondary category.
    const struct {
        QJsonObject fields;
        QString primaire;
        QString secondaire;
    } cas[] = {
        {{{u"category"_s, u"medtop:20000053"_s}}, u"medtop:16000000"_s, u"medtop:20000053"_s},
        {{{u"category"_s, u"medtop:01000000"_s}}, u"medtop:01000000"_s, u""_s},
        // A second-level topic under another parent takes the primary along.
        {{{u"category"_s, u"medtop:01000000"_s}, {u"category2"_s, u"medtop:20000822"_s}}, u"medtop:15000000"_s,
            u"medtop:20000822"_s},
        // A first-level topic is no secondary category.
        {{{u"category"_s, u"medtop:20000053"_s}, {u"category2"_s, u"medtop:06000000"_s}}, u"medtop:16000000"_s, u""_s},
        // Labels in any language.
        {{{u"category"_s, u"Culture"_s}}, u"medtop:01000000"_s, u"medtop:20000038"_s},
        {{{u"category"_s, u"Conflit, guerre et paix"_s}}, u"medtop:16000000"_s, u""_s},
        // Nothing resolves: the texts are matched against the category lines.
        {{{u"category"_s, u"environment protection"_s}, {u"category2"_s, u"ENVIRONMENT"_s}},
            u"medtop:06000000 environment"_s, u""_s},
        {{{u"category"_s, u"Arts"_s}, {u"category2"_s, u"sport et loisirs"_s}}, premiereLigne,
            u"medtop:15000000 sport"_s},
        {{{u"category"_s, u"Pêche"_s}}, u""_s, u""_s},
        // A bare code missing from the table names nothing, though its word is on every line.
        {{{u"category"_s, u"medtop:99999999"_s}}, u""_s, u""_s},
        {{{u"category"_s, u"MEDTOP:123"_s}, {u"category2"_s, u"medtop:00000001"_s}}, u""_s, u""_s},
    };
    for (const auto& c : cas) {
        const AnalysisResult resultat = lire(c.fields);
        EXPECT_EQ(resultat.primaryCategory, c.primaire) << json(c.fields);
        EXPECT_EQ(resultat.secondaryCategory, c.secondaire) << json(c.fields);
    }
}

TEST(AnAnswerReader, readsPeopleFlagsPlacesAndCountryCodes)
{
    // The people text is trimmed, so " 4+ " is read, and an unknown word means nobody. Places stay
    // only in Latin script, accents included: "Hà Nội" is kept, Cyrillic, Chinese and Greek names
    // become empty. A country code must be exactly two letters and is put in capitals, so "f1" and
    // "fra" are dropped.
    const struct {
        QJsonObject fields;
        PeopleCount personnes;
        bool visage;
        QString region;
        QString code;
    } cas[] = {
        {{{u"people"_s, u" 4+ "_s}, {u"identifiable_faces"_s, 1.0}}, PeopleCount::quatrePlus, true, u""_s, u""_s},
        {{{u"people"_s, u"beaucoup"_s}, {u"identifiable_faces"_s, 0}}, PeopleCount::aucune, false, u""_s, u""_s},
        {{{u"region"_s, u"Hà Nội"_s}, {u"country_code"_s, u"vn"_s}}, PeopleCount::aucune, false, u"Hà Nội"_s, u"VN"_s},
        {{{u"region"_s, u"Île-de-France"_s}, {u"country_code"_s, u"f1"_s}}, PeopleCount::aucune, false,
            u"Île-de-France"_s, u""_s},
        {{{u"region"_s, u"Московская область"_s}, {u"country_code"_s, u"fra"_s}}, PeopleCount::aucune, false, u""_s,
            u""_s},
        {{{u"region"_s, u"北京"_s}, {u"country_code"_s, u" "_s}}, PeopleCount::aucune, false, u""_s, u""_s},
        {{{u"region"_s, u"Ελλάδα"_s}}, PeopleCount::aucune, false, u""_s, u""_s},
    };
    for (const auto& c : cas) {
        const AnalysisResult resultat = lire(c.fields);
        EXPECT_EQ(resultat.peopleCount, c.personnes) << json(c.fields);
        EXPECT_EQ(resultat.visageIdentifiable, c.visage) << json(c.fields);
        EXPECT_EQ(resultat.region, c.region) << json(c.fields);
        EXPECT_EQ(resultat.countryCode, c.code) << json(c.fields);
    }
    // The same script rule applies to the suggested place and the country, not just the region.
    EXPECT_TRUE(lire({{u"place"_s, u"Москва"_s}, {u"country"_s, u"Россия"_s}}).suggestedLocation.isEmpty());
    EXPECT_TRUE(lire({{u"country"_s, u"日本"_s}}).country.isEmpty());
}

TEST(CategoryLines, holdTheSeventeenFirstLevelTopicsInCodeOrderWithTheirEnglishLabel)
{
    const QStringList& lignes = categoriesProposees();
    // Stops the test on a wrong size, because first() and last() must not be called on an empty
    // list.
    ASSERT_EQ(lignes.size(), 17);
    EXPECT_EQ(lignes.first(), u"medtop:01000000 arts, culture, entertainment and media"_s);
    EXPECT_EQ(lignes.last(), u"medtop:17000000 weather"_s);
    // The lines open with the same prefix and codes of equal length, so plain text order is also
    // code order.
    EXPECT_TRUE(std::is_sorted(lignes.begin(), lignes.end()));
}
