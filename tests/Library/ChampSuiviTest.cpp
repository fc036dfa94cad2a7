// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Annulations/ChampSuivi.h"
#include "Models/Langues/FicheDeLangue.h"
#include "Models/Records/Photo.h"

#include <QDateTime>

#include <gtest/gtest.h>

using Annulations::champs;
using Annulations::Lecture;

namespace {

// Row numbers used below.
constexpr int captionEN = 0, titre = 2, tagsEN = 4, titreAllemand = 8, legendeAllemand = 9, motsClesChinois = 16,
              visage = 20, city = 22, analysisError = 32, lastAnalyzedAt = 33;

// Decodes as UTF-8, which the accented and Chinese literals need, as do the raw byte escapes in
// the comparison test.
QString t(const char* texte)
{
    return QString::fromUtf8(texte);
}

std::shared_ptr<Photo> unePhoto()
{
    return std::make_shared<Photo>(t("a.jpg"), t("/photos/a.jpg"), t("jpg"));
}

// Merges a German sheet into the given bytes and returns the result, leaving the photo for the
// caller to update. Only the title varies; the caption and the keyword stay fixed, so a test can
// tell whether writing one entry disturbed its neighbours.
QByteArray avecFicheAllemande(const QByteArray& donnees, const char* titreDe)
{
    return FicheDeLangue::fusionnerDansAutresLangues(
        FicheDeLangue{t(titreDe), t("Legende"), {t("Brücke")}}, MetadataLanguage::allemand, donnees);
}

} // namespace

TEST(TrackedFields, areThirtyFourRowsWithOnlyTheNineSheetEntriesInsideAutresLangues)
{
    const auto& table = champs();
    // A fatal assertion, because the loop and the other tests reach rows by number: a shifted
    // table would make them check the wrong property.
    ASSERT_EQ(table.size(), 34);
    for (int i = 0; i < table.size(); ++i)
        EXPECT_EQ(table[i].dansAutresLangues, i >= 8 && i <= 16) << i;
}

TEST(TrackedFields, readEachRowFromItsOwnProperty)
{
    auto photo = unePhoto();
    photo->setCaptionEN(t("caption"));
    photo->setTitre(t("title"));
    photo->setTagsEN({t("a"), t("b")});
    photo->setVisageIdentifiable(true);
    photo->setCity(t("Lyon"));
    photo->setAnalysisError(t("raté"));
    const QDateTime quand = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    photo->setLastAnalyzedAt(quand);
    // Only the keywords are filled, so the value expected from row 16 can come from no other entry
    // of the Chinese sheet.
    photo->setAutresLangues(
        FicheDeLangue::fusionnerDansAutresLangues(FicheDeLangue{{}, {}, {t("长城")}}, MetadataLanguage::chinois, {}));
    // Has to come after the sheets are set: the reader keeps the sheets it finds when it is made.
    Lecture lecture(photo);
    const auto& table = champs();
    EXPECT_EQ(table[captionEN].lire(lecture), QVariant(t("caption")));
    EXPECT_EQ(table[titre].lire(lecture), QVariant(t("title")));
    EXPECT_EQ(table[tagsEN].lire(lecture), QVariant(QStringList{t("a"), t("b")}));
    EXPECT_EQ(table[motsClesChinois].lire(lecture), QVariant(QStringList{t("长城")}));
    EXPECT_EQ(table[visage].lire(lecture), QVariant(true));
    EXPECT_EQ(table[city].lire(lecture), QVariant(t("Lyon")));
    EXPECT_EQ(table[analysisError].lire(lecture), QVariant(t("raté")));
    EXPECT_EQ(table[lastAnalyzedAt].lire(lecture), QVariant(quand));
    // Nothing above sets this row, so the expected text is what a newly built photo holds.
    EXPECT_EQ(table[31].lire(lecture), QVariant(t("aTraiter")));
}

// A reader has two behaviours. Sheet rows answer from what it captured when made, so "Alt"
// survives the later merge, while ordinary rows ask the photo each time, so "Berlin" shows through
// the same reader. Seeing new sheets takes a new reader.
TEST(TrackedFields, keepTheSheetsOfTheMomentTheReaderWasMadeWhilePropertiesReadLive)
{
    auto photo = unePhoto();
    photo->setAutresLangues(avecFicheAllemande({}, "Alt"));
    Lecture lecture(photo);
    photo->setAutresLangues(avecFicheAllemande(photo->autresLangues(), "Neu"));
    photo->setCity(t("Berlin"));
    EXPECT_EQ(champs()[titreAllemand].lire(lecture), QVariant(t("Alt")));
    EXPECT_EQ(champs()[city].lire(lecture), QVariant(t("Berlin")));
    Lecture nouvelle(photo);
    EXPECT_EQ(champs()[titreAllemand].lire(nouvelle), QVariant(t("Neu")));
}

TEST(TrackedFields, readEmptySheetsFromEmptyOrBrokenBytes)
{
    // No bytes, text that does not parse, and valid JSON whose root is an array instead of an
    // object: each has to read as empty sheets.
    for (const QByteArray& donnees : {QByteArray(), QByteArray("{pas du json"), QByteArray("[1,2]")}) {
        auto photo = unePhoto();
        photo->setAutresLangues(donnees);
        Lecture lecture(photo);
        for (int i = 8; i <= 16; ++i) {
            const QVariant v = champs()[i].lire(lecture);
            // The nine rows run in threes per language: title, caption, keywords. Rows 10, 13 and
            // 16 give remainder 2 and hold lists; the others hold text. An empty entry is still a
            // value of its row's type, not an invalid QVariant.
            if ((i - 8) % 3 == 2)
                EXPECT_EQ(v, QVariant(QStringList())) << i;
            else
                EXPECT_EQ(v, QVariant(QString())) << i;
        }
    }
}

TEST(TrackedFields, writeASheetEntryOnlyWhenItChanges)
{
    auto photo = unePhoto();
    photo->setAutresLangues(avecFicheAllemande({}, "Titel"));
    const QByteArray avant = photo->autresLangues();
    // Writing the title already there must leave the bytes identical, not merely equivalent once
    // parsed.
    champs()[titreAllemand].poser(*photo, t("Titel"));
    EXPECT_EQ(photo->autresLangues(), avant);
    // Changing the caption rewrites the sheet, and the checks below confirm that the title and
    // keywords come through the merge.
    champs()[legendeAllemand].poser(*photo, t("Neue Legende"));
    const FicheDeLangue fiche
        = FicheDeLangue::lireDansAutresLangues(photo->autresLangues(), MetadataLanguage::allemand);
    EXPECT_EQ(fiche.titre, t("Titel"));
    EXPECT_EQ(fiche.legende, t("Neue Legende"));
    EXPECT_EQ(fiche.motsCles, QStringList{t("Brücke")});
}

TEST(TrackedFields, writeNothingForAValueOfAnotherKind)
{
    auto photo = unePhoto();
    photo->setTitre(t("titre"));
    // QVariant could convert the text "true" to a boolean, and a string to a one-item list. The
    // rows must look at the actual type and leave the property alone.
    champs()[visage].poser(*photo, t("true"));
    champs()[titre].poser(*photo, QVariant());
    champs()[tagsEN].poser(*photo, t("a"));
    EXPECT_FALSE(photo->visageIdentifiable());
    EXPECT_EQ(photo->titre(), t("titre"));
    EXPECT_TRUE(photo->tagsEN().isEmpty());
    champs()[analysisError].poser(*photo, t("erreur"));
    // For an optional property an invalid QVariant is a legitimate value meaning absent, so it
    // clears the error, whereas the same value was ignored by the title row above.
    champs()[analysisError].poser(*photo, QVariant());
    EXPECT_FALSE(photo->analysisError().has_value());
}

TEST(TrackedFields, compareValuesExactlyButUpToCanonicalEquivalence)
{
    const auto& table = champs();
    EXPECT_FALSE(table[titre].egal(t("Pont"), t("pont")));
    // Both sides read "été". The left uses the precomposed é (C3 A9) twice; the right starts with
    // a plain e followed by the combining acute accent (CC 81). They differ in code units but are
    // canonically equivalent.
    EXPECT_TRUE(table[titre].egal(t("\xc3\xa9t\xc3\xa9"), t("e\xcc\x81t\xc3\xa9")));
    EXPECT_FALSE(table[tagsEN].egal(QStringList{t("a"), t("b")}, QStringList{t("b"), t("a")}));
    EXPECT_TRUE(table[tagsEN].egal(QStringList{t("a")}, QStringList{t("a")}));
    // Neither 42 nor an invalid QVariant is text, so both count as "no value" for this row and
    // compare equal. An empty string is a real value, hence the difference on the next line.
    EXPECT_TRUE(table[titre].egal(42, QVariant()));
    EXPECT_FALSE(table[titre].egal(QVariant(), QString()));
    EXPECT_TRUE(table[analysisError].egal(QVariant(), QVariant()));
    // An absent error and an empty error message are distinct states.
    EXPECT_FALSE(table[analysisError].egal(QVariant(), t("")));
    const QDateTime d = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, Qt::UTC);
    // The same instant expressed at UTC+1 is equal, but a single millisecond of difference is not.
    EXPECT_TRUE(table[lastAnalyzedAt].egal(d, d.toOffsetFromUtc(3600)));
    EXPECT_FALSE(table[lastAnalyzedAt].egal(d, d.addMSecs(1)));
}

// The rule is a three-way merge: if the current value still equals the reference, nobody changed
// it since and the target wins; otherwise the later change stays. Lists merge item by item instead
// of as a whole.
TEST(TrackedFields, rebaseKeepsALaterChangeAndOtherwiseTakesTheTarget)
{
    struct Cas {
        int champ;
        QVariant courante, reference, cible, attendu;
    };
    const QVariant absent;
    // Worked through: title a with reference b was changed later, so a stays; with reference a it
    // becomes c. A reference of the wrong kind, such as 7 for a title, cannot show a later change,
    // so the target is taken. For tags, the current {a, c} against reference {a} means c was added
    // later; the target adds b, giving {a, c, b}. An absent error counts as a later change when
    // the reference was y, so it stays absent.
    const Cas cas[] = {
        {titre, t("a"), t("b"), t("c"), t("a")},
        {titre, t("a"), t("a"), t("c"), t("c")},
        {titre, t("c"), t("b"), t("c"), t("c")},
        {titre, t("a"), 7, t("c"), t("c")},
        {analysisError, absent, absent, t("x"), t("x")},
        {analysisError, absent, t("y"), t("x"), absent},
        {tagsEN, QStringList{t("a"), t("c")}, QStringList{t("a")}, QStringList{t("a"), t("b")},
            QStringList{t("a"), t("c"), t("b")}},
        {tagsEN, QStringList{t("a")}, t("a"), QStringList{t("b")}, QStringList{t("b")}},
        // Flags, the whole table.
        {visage, false, false, false, false},
        {visage, false, false, true, true},
        {visage, false, true, false, false},
        {visage, false, true, true, false},
        {visage, true, false, false, true},
        {visage, true, false, true, true},
        {visage, true, true, false, false},
        {visage, true, true, true, true},
    };
    for (const Cas& c : cas) {
        const QVariant resultat = champs()[c.champ].rebaser(c.courante, c.reference, c.cible);
        EXPECT_EQ(resultat, c.attendu) << "row " << c.champ << " " << c.courante.toString().toStdString() << "/"
                                       << c.reference.toString().toStdString() << "/"
                                       << c.cible.toString().toStdString();
    }
}
