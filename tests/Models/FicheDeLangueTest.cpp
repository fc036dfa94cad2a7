// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Langues/FicheDeLangue.h"

#include <QJsonObject>
#include <QJsonValue>

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;

// Checks how the sheet of one language (title, caption, keywords) is merged into JSON bytes that
// hold several languages, and how it is read back. A table of Ecriture rows drives two tests: one
// compares the merged bytes exactly, the other reads those bytes again and expects the same sheet.
// The plain tests that follow cover unreadable input, the definition of an empty sheet, and
// ecritureDansAutresLangues, which answers nullopt when the stored bytes need no change. The
// PrintTo functions only make failure messages readable.
static void PrintTo(const QByteArray& octets, std::ostream* flux)
{
    *flux << '\'' << octets.toStdString() << '\'';
}

// GoogleTest finds PrintTo through the namespace of the printed type, so this one stays outside
// the anonymous namespace while the one for Ecriture stays inside it.
static void PrintTo(const FicheDeLangue& fiche, std::ostream* flux)
{
    *flux << "{titre: " << fiche.titre.toStdString() << ", legende: " << fiche.legende.toStdString() << ", motsCles: ["
          << fiche.motsCles.join(u'|').toStdString() << "]}";
}

namespace {
struct Ecriture {
    // Also becomes the name of the test instance, so it must be unique in the table and contain
    // only letters, digits or underscores.
    const char* cas;
    // Bytes that are not a JSON object count as nothing stored and are replaced whole: "[]", plain
    // text or invalid UTF-8, written with the title T, give {"de":{"titre":"T"}}.
    QByteArray avant;
    MetadataLanguage langue;
    // An empty field is left out of the JSON, but a list holding one empty keyword is kept as
    // [""]. Writing an empty sheet removes its own members and keeps foreign ones:
    // {"source":"x","titre":"Alt"} becomes {"source":"x"}.
    FicheDeLangue fiche;
    // Zero bytes, not "{}", when no language is left.
    QByteArray apres;
};

void PrintTo(const Ecriture& e, std::ostream* flux)
{
    *flux << e.cas;
}

class WritingASheet : public ::testing::TestWithParam<Ecriture> {};

TEST_P(WritingASheet, producesExactlyTheExpectedBytes)
{
    const Ecriture& e = GetParam();
    // The comparison is on bytes, so it also fixes the order of the keys, the absence of spaces
    // and the choice of escapes.
    EXPECT_EQ(FicheDeLangue::fusionnerDansAutresLangues(e.fiche, e.langue, e.avant), e.apres);
}

TEST_P(WritingASheet, readsBackAsItWasWritten)
{
    const Ecriture& e = GetParam();
    const QByteArray apres = FicheDeLangue::fusionnerDansAutresLangues(e.fiche, e.langue, e.avant);
    EXPECT_EQ(FicheDeLangue::lireDansAutresLangues(apres, e.langue), e.fiche);
}

// Used by the ficheComplete row and again by the test that writes a stored sheet a second time.
const FicheDeLangue ficheAllemande{u"Titel"_s, u"Bildunterschrift"_s, {u"Berg"_s, u"Schnee"_s}};

// Keys come out sorted with capitals first, so "Note" precedes "de". Non-ASCII text, slashes and
// 0x7f stay as they are, while control characters such as 0x01 are escaped. Another language is
// dropped when it is {} or not an object, as with "zh":3, but is kept untouched when it has a
// foreign member or a usable keyword: {"motsCles":[1,"m"],"titre":""} keeps even its 1 and its
// empty title.
INSTANTIATE_TEST_SUITE_P(FicheDeLangue, WritingASheet,
    ::testing::Values(Ecriture{"titreSeulSurRien", {}, MetadataLanguage::allemand, {u"Titel"_s, {}, {}},
                          R"({"de":{"titre":"Titel"}})"},
        Ecriture{"ficheComplete", {}, MetadataLanguage::allemand, ficheAllemande,
            R"({"de":{"legende":"Bildunterschrift","motsCles":["Berg","Schnee"],"titre":"Titel"}})"},
        Ecriture{"languesTriees", R"({"zh":{"titre":"标题"},"es":{"titre":"Título"}})", MetadataLanguage::allemand,
            {u"Titel"_s, {}, {}}, R"({"de":{"titre":"Titel"},"es":{"titre":"Título"},"zh":{"titre":"标题"}})"},
        Ecriture{"nonAsciiEtBarreEnClair", {}, MetadataLanguage::chinois, {u"Straße/Ärger 中文 😀"_s, {}, {u"a/b"_s}},
            R"({"zh":{"motsCles":["a/b"],"titre":"Straße/Ärger 中文 😀"}})"},
        Ecriture{"caracteresDeControleEchappes", {}, MetadataLanguage::espagnol, {{}, u"l1\nl2\t\"q\"\\\x01\x7f"_s, {}},
            "{\"es\":{\"legende\":\"l1\\nl2\\t\\\"q\\\"\\\\\\u0001\x7f\"}}"},
        Ecriture{"demiSubstitutSansPerte", {}, MetadataLanguage::allemand, {QString(QChar(0xD800)) + u"x"_s, {}, {}},
            R"({"de":{"titre":"\ud800x"}})"},
        Ecriture{
            "motCleVideGarde", {}, MetadataLanguage::allemand, {{}, {}, {QString()}}, R"({"de":{"motsCles":[""]}})"},
        Ecriture{"membresEtrangersGardesEtTries",
            R"({"zz":[1,2.5,true,null],"Note":"n","de":{"source":"x","titre":"Alt"}})", MetadataLanguage::allemand,
            {u"Neu"_s, {}, {}}, R"({"Note":"n","de":{"source":"x","titre":"Neu"},"zz":[1,2.5,true,null]})"},
        Ecriture{"ficheVideGardeLesMembresEtrangersDeLaLangue", R"({"de":{"source":"x","titre":"Alt"}})",
            MetadataLanguage::allemand, {}, R"({"de":{"source":"x"}})"},
        Ecriture{"seuleLangueVideeDonneZeroOctet", R"({"de":{"titre":"Alt"}})", MetadataLanguage::allemand, {}, {}},
        Ecriture{"autreLangueVideRetiree", R"({"es":{"titre":"E"},"zh":{}})", MetadataLanguage::espagnol,
            {u"E2"_s, {}, {}}, R"({"es":{"titre":"E2"}})"},
        Ecriture{"autreLangueNonObjetRetiree", R"({"zh":3,"de":"texte"})", MetadataLanguage::espagnol, {u"E"_s, {}, {}},
            R"({"es":{"titre":"E"}})"},
        Ecriture{"autreLangueAvecMembreEtrangerGardee", R"({"zh":{"note":"n","titre":""}})", MetadataLanguage::espagnol,
            {u"E"_s, {}, {}}, R"({"es":{"titre":"E"},"zh":{"note":"n","titre":""}})"},
        Ecriture{"autreLangueRempliePasTouchee", R"({"zh":{"motsCles":[1,"m"],"titre":""}})",
            MetadataLanguage::espagnol, {u"E"_s, {}, {}},
            R"({"es":{"titre":"E"},"zh":{"motsCles":[1,"m"],"titre":""}})"},
        Ecriture{"tableauRemplace", "[]", MetadataLanguage::allemand, {u"T"_s, {}, {}}, R"({"de":{"titre":"T"}})"},
        Ecriture{
            "texteRemplace", "pas du JSON", MetadataLanguage::allemand, {u"T"_s, {}, {}}, R"({"de":{"titre":"T"}})"},
        Ecriture{"utf8InvalideRemplace", "{\"de\":{\"titre\":\"\xff\"}}", MetadataLanguage::allemand, {u"T"_s, {}, {}},
            R"({"de":{"titre":"T"}})"}),
    [](const ::testing::TestParamInfo<Ecriture>& info) { return std::string(info.param.cas); });

TEST(FicheDeLangue, readsNoBytesAsEmptySheets)
{
    for (const MetadataLanguage langue : tousLesCas<MetadataLanguage>())
        EXPECT_TRUE(FicheDeLangue::lireDansAutresLangues({}, langue).estVide());
    EXPECT_TRUE(FicheDeLangue::decoderAutresLangues({}).isEmpty());
}

TEST(FicheDeLangue, readsUnreadableBytesAsEmptySheets)
{
    // "[]" and "\"de\"" are valid JSON but not objects; they are treated like the plain text and
    // the truncated object.
    for (const QByteArray& octets :
        {QByteArray("[]"), QByteArray("texte"), QByteArray("{\"de\":"), QByteArray("\"de\"")}) {
        EXPECT_TRUE(FicheDeLangue::decoderAutresLangues(octets).isEmpty()) << octets.constData();
        EXPECT_TRUE(FicheDeLangue::lireDansAutresLangues(octets, MetadataLanguage::allemand).estVide());
    }
}

TEST(FicheDeLangue, keepsOnlyTheNonEmptySheetsOfTheThreeSharedLanguages)
{
    // German keeps its title and loses the caption, which is a number. English is ignored although
    // it has a title, Spanish has only an empty list and gets no entry, and Chinese keeps its two
    // strings without the 1, the null and the foreign member.
    const QByteArray octets = R"({"de":{"titre":"T","legende":5},"en":{"titre":"Title"},"es":{"motsCles":[]},)"
                              R"("zh":{"motsCles":[1,"山",null,"水"],"autre":"x"}})";
    const QMap<MetadataLanguage, FicheDeLangue> attendu{
        {MetadataLanguage::allemand, {u"T"_s, {}, {}}},
        {MetadataLanguage::chinois, {{}, {}, {u"山"_s, u"水"_s}}},
    };
    EXPECT_EQ(FicheDeLangue::decoderAutresLangues(octets), attendu);
    EXPECT_TRUE(FicheDeLangue::lireDansAutresLangues(octets, MetadataLanguage::anglais).estVide());
}

TEST(FicheDeLangue, isEmptyOnlyWithoutTitleCaptionOrKeyword)
{
    EXPECT_TRUE(FicheDeLangue{}.estVide());
    // One keyword is enough, even an empty one, which agrees with the [""] written by the
    // motCleVideGarde row. The extra parentheses keep the commas between the braces from splitting
    // the macro's arguments.
    EXPECT_FALSE((FicheDeLangue{{}, {}, {QString()}}).estVide());
    EXPECT_FALSE((FicheDeLangue{u"t"_s, {}, {}}).estVide());
    EXPECT_FALSE((FicheDeLangue{{}, u"l"_s, {}}).estVide());
}

TEST(FicheDeLangue, readsAWronglyTypedDictionaryAsEmptyFields)
{
    // Each member has a wrong type (number, null, string) and each must give an empty field
    // instead of making the whole sheet fail.
    QJsonObject objet{{u"titre"_s, 3}, {u"legende"_s, QJsonValue()}, {u"motsCles"_s, u"pas une liste"_s}};
    EXPECT_TRUE(FicheDeLangue::depuisDictionnaire(objet).estVide());
    // Undefined is what QJsonObject::value returns for a missing key.
    EXPECT_TRUE(FicheDeLangue::depuisDictionnaire(QJsonValue(QJsonValue::Undefined)).estVide());
    EXPECT_TRUE(FicheDeLangue::depuisDictionnaire(QJsonValue(u"titre"_s)).estVide());
}

TEST(FicheDeLangue, changesNothingWhenAnEmptySheetIsWrittenWhereNothingIsStored)
{
    // nullopt means that there is nothing to write. It differs from an empty QByteArray, which
    // asks for the stored bytes to be emptied.
    EXPECT_EQ(FicheDeLangue::ecritureDansAutresLangues({}, MetadataLanguage::allemand, {}), std::nullopt);
}

TEST(FicheDeLangue, changesNothingWhenTheStoredSheetIsWrittenAgainInCompactForm)
{
    const QByteArray stockes = R"({"de":{"legende":"Bildunterschrift","motsCles":["Berg","Schnee"],"titre":"Titel"}})";
    EXPECT_EQ(
        FicheDeLangue::ecritureDansAutresLangues(ficheAllemande, MetadataLanguage::allemand, stockes), std::nullopt);
}

TEST(FicheDeLangue, rewritesAnotherWrittenFormOnceInCompactForm)
{
    // The content is the same as the sheet written below and only the spacing differs. That is
    // enough for a rewrite, because the decision depends on the bytes and not on their meaning.
    const QByteArray stockes = "{ \"de\" : { \"titre\" : \"Titel\" } }\n";
    const std::optional<QByteArray> nouvelles
        = FicheDeLangue::ecritureDansAutresLangues({u"Titel"_s, {}, {}}, MetadataLanguage::allemand, stockes);
    ASSERT_TRUE(nouvelles.has_value());
    EXPECT_EQ(*nouvelles, QByteArray(R"({"de":{"titre":"Titel"}})"));
    // The second call receives the compact bytes and must answer nullopt, otherwise each save
    // would write again.
    EXPECT_EQ(FicheDeLangue::ecritureDansAutresLangues({u"Titel"_s, {}, {}}, MetadataLanguage::allemand, *nouvelles),
        std::nullopt);
}

TEST(FicheDeLangue, writesNoBytesWhenTheOnlyStoredLanguageIsEmptied)
{
    const std::optional<QByteArray> nouvelles
        = FicheDeLangue::ecritureDansAutresLangues({}, MetadataLanguage::allemand, R"({"de":{"titre":"T"}})");
    ASSERT_TRUE(nouvelles.has_value());
    EXPECT_TRUE(nouvelles->isEmpty());
}

TEST(FicheDeLangue, leavesTheSharedBytesAloneForEnglishAndFrench)
{
    // These bytes are not JSON. A German sheet would replace them, as the texteRemplace row shows,
    // but English and French have no entry here and must leave them as they are.
    const QByteArray stockes = "texte d'une autre application";
    EXPECT_EQ(
        FicheDeLangue::fusionnerDansAutresLangues({u"T"_s, {}, {}}, MetadataLanguage::francais, stockes), stockes);
    EXPECT_EQ(
        FicheDeLangue::ecritureDansAutresLangues({u"T"_s, {}, {}}, MetadataLanguage::anglais, stockes), std::nullopt);
}
} // namespace
