// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/FuseauDeTest.h"

#include "Files/ImageFileService.h"
#include "platform/Image/BaliseXMP.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace IFS = ImageFileService;

namespace {

TEST(ExposureTexts, areFormattedWithAPointAndTheRulesOfEachValue)
{
    // The user's locale must not change the decimal separator.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // French writes a decimal comma, so a formatter that followed the default locale would give
    // "2,5 s" and fail below.
    const struct {
        double secondes;
        QString texte;
    } expositions[]{
        {0.004, u"1/250 s"_s},
        {1.0 / 3, u"1/3 s"_s},
        {0.6, u"1/2 s"_s},
        {1, u"1.0 s"_s},
        {2.5, u"2.5 s"_s},
        {1.0 / 8000, u"1/8000 s"_s},
        {0, {}},
        {-1, {}},
    };
    // Below one second the text is 1 over the rounded inverse: 1 / 0.004 = 250, and 1 / 0.6 = 1.67
    // gives 1/2. From one second up it is the duration with one decimal. Zero and negative
    // durations give an empty text, which also keeps zero out of the division.
    for (const auto& [secondes, texte] : expositions)
        EXPECT_EQ(IFS::texteExposition(secondes), texte) << secondes;
    const struct {
        double valeur;
        QString ouverture;
        QString focale;
    } nombres[]{
        {2.8, u"f/2.8"_s, u"3 mm"_s},
        {11, u"f/11.0"_s, u"11 mm"_s},
        {50, u"f/50.0"_s, u"50 mm"_s},
        {23.4, u"f/23.4"_s, u"23 mm"_s},
        {0, {}, {}},
    };
    // The same number goes through both formatters: the aperture keeps one decimal even for whole
    // values (11 gives f/11.0), while the focal length is rounded to whole millimetres (2.8 gives
    // 3, 23.4 gives 23). Zero gives no text in either.
    for (const auto& [valeur, ouverture, focale] : nombres) {
        EXPECT_EQ(IFS::texteOuverture(valeur), ouverture) << valeur;
        EXPECT_EQ(IFS::texteFocale(valeur), focale) << valeur;
    }
    // The default locale belongs to the whole process, so it is put back for the tests that run
    // after this one.
    QLocale::setDefault(QLocale::c());
}

TEST(CameraPlaceholders, matchTheDefaultTextsAndTheCamerasOwnNames)
{
    const QString marque = u"NIKON CORPORATION"_s;
    const QString modele = u"NIKON D850"_s;
    const struct {
        QString legende;
        QString marque;
        QString modele;
        bool substitut;
    } cas[]{
        {u"  sony   dsc "_s, {}, {}, true},
        {u"OLYMPUS DIGITAL CAMERA"_s, {}, {}, true},
        {u"nikon d850"_s, marque, modele, true},
        {u"NIKON CORPORATION"_s, marque, modele, true},
        {u"Nikon   Corporation  Nikon D850"_s, marque, modele, true},
        {u"NIKON D850 au Louvre"_s, marque, modele, false},
        {u"NIKON D850"_s, marque, {}, false},
        {u"NIKON D850"_s, {}, modele, true},
        {u"Nikon Corporation Nikon D850"_s, {}, modele, false},
        {u""_s, marque, modele, false},
        {u"Le Louvre au matin"_s, marque, modele, false},
    };
    // Case and runs of spaces are ignored, but the whole caption must match: "NIKON D850 au
    // Louvre" is a real caption. Without a camera, the default texts still match. The maker, the
    // model, or the maker followed by the model count as placeholders, each only if the file gave
    // it: "NIKON D850" does not match when only the maker is known. An empty caption is not a
    // placeholder.
    for (const auto& c : cas)
        EXPECT_EQ(IFS::isCameraPlaceholder(c.legende, c.marque, c.modele), c.substitut) << c.legende.toStdString();
}

class XMPDates : public ::testing::Test {
protected:
    // The zone is fixed once, before the first test of the suite, because texts without an offset
    // are read as local time and the expected instants assume Paris.
    static void SetUpTestSuite() { fixerLeFuseau(); }
};

// Three forms carry a zone, three have a time without one, and three are dates alone. Offsets are
// expected in seconds: +02:00 is 7200 and -05:30 is -(5 × 3600 + 30 × 60) = -19800. Missing parts
// take their first value, so 2021-05 is 1 May at local midnight. Surrounding white space is
// ignored.
TEST_F(XMPDates, readTheNineFormsWithTheirZoneOrAsLocalTime)
{
    const QDate jour(2021, 5, 3);
    const struct {
        QString texte;
        QDateTime attendu;
    } cas[]{
        {u"2021-05-03T10:20:30.123+02:00"_s, QDateTime(jour, QTime(10, 20, 30, 123), Qt::OffsetFromUTC, 7200)},
        {u"2021-05-03T10:20:30Z"_s, QDateTime(jour, QTime(10, 20, 30), Qt::UTC)},
        {u"2021-05-03T10:20-05:30"_s, QDateTime(jour, QTime(10, 20), Qt::OffsetFromUTC, -19800)},
        {u"2021-05-03T10:20:30.123"_s, QDateTime(jour, QTime(10, 20, 30, 123))},
        {u"2021-05-03T10:20:30"_s, QDateTime(jour, QTime(10, 20, 30))},
        {u"2021-05-03T10:20"_s, QDateTime(jour, QTime(10, 20))},
        {u" 2021-05-03\n"_s, QDateTime(jour, QTime(0, 0))},
        {u"2021-05"_s, QDateTime(QDate(2021, 5, 1), QTime(0, 0))},
        {u"2021"_s, QDateTime(QDate(2021, 1, 1), QTime(0, 0))},
    };
    for (const auto& [texte, attendu] : cas) {
        const auto date = IFS::parseXMPDate(texte);
        // ASSERT stops before the next line dereferences an empty result.
        ASSERT_TRUE(date) << texte.toStdString();
        EXPECT_EQ(date->toMSecsSinceEpoch(), attendu.toMSecsSinceEpoch()) << texte.toStdString();
    }
    // Local midnight in Paris, summer time.
    EXPECT_EQ(IFS::parseXMPDate(u"2023-07-14"_s)->toUTC(), QDateTime(QDate(2023, 7, 13), QTime(22, 0), Qt::UTC));
}

TEST_F(XMPDates, refuseOtherTexts)
{
    // The shape alone is not enough: month 13, 30 February and hour 25 have the right digits but
    // do not exist. A space in place of the T, a two-digit year and an offset without minutes are
    // refused too, rather than guessed.
    for (const QString& texte : {u""_s, u"   "_s, u"03/05/2021"_s, u"2021-13-01"_s, u"2021-02-30"_s,
             u"2021-05-03T25:00"_s, u"2021-05-03 10:20"_s, u"21-05-03"_s, u"2021-05-03T10:20+2"_s})
        EXPECT_FALSE(IFS::parseXMPDate(texte)) << texte.toStdString();
}

TEST_F(XMPDates, exifDatesAreLocalTimesAndOnlyTheExactForm)
{
    // Paris is one hour ahead of UTC in January, so 08:30 local is 07:30 UTC.
    EXPECT_EQ(
        IFS::parseEXIFDate(u"2020:01:15 08:30:00"_s)->toUTC(), QDateTime(QDate(2020, 1, 15), QTime(7, 30), Qt::UTC));
    // Dashes, which the XMP reader accepts in dates, are refused here, as is a date without a
    // time. The all-zero text has the exact form but is no real date, so it gives nothing as well.
    for (const QString& texte : {u"2020-01-15 08:30:00"_s, u"2020:01:15"_s, u"0000:00:00 00:00:00"_s, u""_s})
        EXPECT_FALSE(IFS::parseEXIFDate(texte)) << texte.toStdString();
}

TEST(ImageKinds, areToldByTheLowerCasedExtensionAlone)
{
    // Adding or removing a handled extension changes this count, so the table below should be
    // looked at together with it.
    EXPECT_EQ(IFS::imageExtensions().size(), 8);
    const struct {
        QString chemin;
        bool raw;
        bool gere;
    } cas[]{
        {u"/p/IMG_0001.CR3"_s, true, true},
        {u"/p/photo.JPE"_s, false, true},
        {u"/p/photo.Tif"_s, false, true},
        {u"/p/photo.heic"_s, false, true},
        {u"/p/photo.psd"_s, false, true},
        {u"/p/photo.png"_s, false, false},
        {u"/p/photo.gif"_s, false, false},
        {u"/p/photo"_s, false, false},
        {u"/p.nef/photo"_s, false, false},
    };
    // The path is judged without opening anything: none of these files exists. A RAW file is also
    // a handled one. In /p.nef/photo the dot belongs to the folder, so the file has no extension
    // and is neither.
    for (const auto& c : cas) {
        EXPECT_EQ(IFS::estUnFichierRAW(c.chemin), c.raw) << c.chemin.toStdString();
        EXPECT_EQ(IFS::estGere(c.chemin), c.gere) << c.chemin.toStdString();
    }
}

TEST(SidecarPaths, replaceOnlyTheLastExtension)
{
    EXPECT_EQ(IFS::cheminDuSidecar(u"/a/photo.cr3"_s), u"/a/photo.xmp"_s);
    EXPECT_EQ(IFS::cheminDuSidecar(u"/a/photo.v2.JPG"_s), u"/a/photo.v2.xmp"_s);
    // With no extension on the file, .xmp is added. Cutting at the last dot of the whole path
    // would have given /a.xmp.
    EXPECT_EQ(IFS::cheminDuSidecar(u"/a.b/photo"_s), u"/a.b/photo.xmp"_s);
}

TEST(Normalize, trimsTextsTidiesListsAndClearsAPlaceholderCaption)
{
    IFS::FileFacts facts;
    facts.existingCaption = u"  sony dsc \n"_s;
    facts.existingCity = u" Paris\t"_s;
    facts.existingKeywords = {u" chat "_s, u"  "_s, u"chien"_s, u"chat"_s};
    facts.existants15.personnes = {u""_s, u" Ana "_s};
    facts.existants15.contactEmail = u" a@b.fr "_s;
    facts.existants15.title = u" laisse "_s; // not one of the texts embedded XMP fills
    facts.existingTraductions = {
        {u"dc:title"_s, {{u"fr-CA"_s, u"  Titre "_s}, {u"de"_s, u" \n"_s}}},
        {u"dc:description"_s, {{u"de"_s, u"   "_s}}},
    };
    // Keywords are trimmed and blank ones dropped, but order and duplicates are kept: "chat" stays
    // twice. The caption becomes "sony dsc" once trimmed, a placeholder even without a camera, so
    // it is cleared.
    facts.normalize();
    EXPECT_EQ(facts.existingCaption, u""_s);
    EXPECT_EQ(facts.existingCity, u"Paris"_s);
    EXPECT_EQ(facts.existingKeywords, (QStringList{u"chat"_s, u"chien"_s, u"chat"_s}));
    EXPECT_EQ(facts.existants15.personnes, QStringList{u"Ana"_s});
    EXPECT_EQ(facts.existants15.contactEmail, u"a@b.fr"_s);
    EXPECT_EQ(facts.existants15.title, u" laisse "_s);
    // The blank German title is dropped, and dc:description disappears altogether because none of
    // its texts is left. The tag fr-CA is kept as it was written.
    const QMap<QString, XMPSidecar::Traductions> attendues{{u"dc:title"_s, {{u"fr-CA"_s, u"Titre"_s}}}};
    EXPECT_EQ(facts.existingTraductions, attendues);
}

TEST(SheetsFromAlternatives, preferTheFirstExactTagOverInexactOnes)
{
    // Runs one list of titles through a fresh set of facts, so the cases below differ only in
    // their tags and their order.
    const auto titreFrancais = [](const XMPSidecar::Traductions& titres) {
        IFS::FileFacts facts;
        facts.existingTraductions[u"dc:title"_s] = titres;
        return facts.fichesDesTraductions().value(MetadataLanguage::francais).titre;
    };
    // An exact "fr" wins wherever it stands in the list. Between two exact tags, or between two
    // regional ones when there is no exact tag, the first wins.
    EXPECT_EQ(titreFrancais({{u"fr-CA"_s, u"A"_s}, {u"fr"_s, u"B"_s}}), u"B"_s);
    EXPECT_EQ(titreFrancais({{u"fr"_s, u"B"_s}, {u"fr-CA"_s, u"A"_s}}), u"B"_s);
    EXPECT_EQ(titreFrancais({{u"fr-CA"_s, u"A"_s}}), u"A"_s);
    EXPECT_EQ(titreFrancais({{u"fr"_s, u"B"_s}, {u"fr"_s, u"C"_s}}), u"B"_s);
    EXPECT_EQ(titreFrancais({{u"fr-CA"_s, u"A"_s}, {u"fr-BE"_s, u"C"_s}}), u"A"_s);

    IFS::FileFacts facts;
    facts.existingTraductions = {
        {u"dc:title"_s, {{u"x-default"_s, u"X"_s}, {u"it"_s, u"Titolo"_s}, {u"de"_s, u"Titel"_s}}},
        {u"dc:description"_s, {{u"de-AT"_s, u"Beschreibung"_s}, {u"zh-Hant"_s, u"說明"_s}}},
    };
    const auto fiches = facts.fichesDesTraductions();
    // x-default, Italian and zh-Hant produce no sheet here. German takes its title from the exact
    // tag and its description from de-AT, since each text is chosen separately.
    EXPECT_EQ(fiches.keys(), QList<MetadataLanguage>{MetadataLanguage::allemand});
    EXPECT_EQ(fiches.value(MetadataLanguage::allemand), (FicheDeLangue{u"Titel"_s, u"Beschreibung"_s, {}}));
}

TEST(XMPTagTexts, keepAPlainTextAndTheNonBlankTextsOfItems)
{
    using T = BaliseXMP::Type;
    // A plain text is returned even when blank, whereas blank items of a list are dropped. Neither
    // is trimmed: " Bo" keeps its space.
    EXPECT_EQ(IFS::texts({T::texte, u"dc"_s, u"x"_s, u"  "_s, {}, {}}), QStringList{u"  "_s});
    const BaliseXMP sac = BaliseXMP::textes(T::sac, u"Iptc4xmpExt"_s, u"PersonInImage"_s, {u"Ana"_s, u" "_s, u" Bo"_s});
    EXPECT_EQ(IFS::texts(sac), (QStringList{u"Ana"_s, u" Bo"_s}));
    EXPECT_EQ(IFS::texts(BaliseXMP::vide(T::structure, u"a"_s, u"b"_s)), QStringList{});

    BaliseXMP alternative = BaliseXMP::vide(T::alternative, u"dc"_s, u"title"_s);
    // Only the German item survives: x-default is excluded whatever its case, and a text without a
    // language has nothing to be filed under.
    for (const auto& [langue, texte] : {std::pair{u"X-Default"_s, u"D"_s}, {u""_s, u"sans"_s}, {u"de"_s, u" Titel"_s}})
        alternative.elements.append({T::texte, {}, {}, texte, langue, {}});
    // This item has a language but is a structure, not a text, so it yields no translation either.
    alternative.elements.append({T::structure, {}, {}, {}, u"fr"_s, {}});
    EXPECT_EQ(IFS::translations(alternative), (XMPSidecar::Traductions{{u"de"_s, u" Titel"_s}}));
    EXPECT_EQ(IFS::translations(sac), XMPSidecar::Traductions{});
}

} // namespace
