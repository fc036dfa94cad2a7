// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/AtelierDImages.h"
#include "Files/FuseauDeTest.h"

#include "Files/ImageFileService.h"
#include "support/CR3DeTest.h"
#include "support/CheminsDesTests.h"
#include "support/ImagesDeTest.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace IFS = ImageFileService;

namespace {

// Checks what IFS::readFacts gathers about a file: pixel size, camera, exposure, position, date
// and editorial texts. Tests build a file in the atelier, often with exiftool writing its tags,
// may put an XMP sidecar beside it, then compare the returned FileFacts with exiftool's own
// reading or with fixed values. They pin down which source wins when the sidecar, embedded XMP,
// EXIF, IIM and the file system disagree, and when LibRaw steps in. readFacts returns texts as
// found and FileFacts::normalize tidies them afterwards, so where a test calls it decides what is
// being checked.
class ReadFacts : public ::testing::Test {
protected:
    // Capture times here carry no zone, so the UTC values expected below hold only once the zone
    // is fixed. They imply one hour ahead of UTC in January and two in June.
    static void SetUpTestSuite() { fixerLeFuseau(); }

    // The sidecar beside a file, with the given properties in one rdf:Description.
    void sidecar(const QString& image, const QString& proprietes)
    {
        // The properties are pasted in unescaped, so callers must pass well-formed XML and use
        // only the prefixes declared here.
        const QString texte
            = uR"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
<rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:photoshop="http://ns.adobe.com/photoshop/1.0/"
 xmlns:xmpRights="http://ns.adobe.com/xap/1.0/rights/" xmlns:Iptc4xmpExt="http://iptc.org/std/Iptc4xmpExt/2008-02-29/"
 xmlns:pv="http://ns.pictavo.app/xmp/1.0/">)"_s
            + proprietes + u"</rdf:Description></rdf:RDF></x:xmpmeta>"_s;
        // atelier.fichier is given a bare name, so only the last part of the sidecar's path is
        // passed; the file lands beside the image because both are in the atelier.
        atelier.fichier(QFileInfo(IFS::cheminDuSidecar(image)).fileName(), texte.toUtf8());
    }

    AtelierDImages atelier;
};

TEST_F(ReadFacts, equalWhatExiftoolReadsInEveryImageKind)
{
    // The references S and W must turn the unsigned EXIF degrees into negative ones, and 0.004 s
    // must be shown as 1/250 s.
    const QStringList etiquettes{u"-Make=Fujifilm"_s, u"-Model=X-T5"_s, u"-ExifIFD:LensModel=XF23mmF1.4 R"_s,
        u"-ExifIFD:FocalLength=23.4"_s, u"-ExifIFD:FNumber=2.8"_s, u"-ExifIFD:ExposureTime=0.004"_s,
        u"-ExifIFD:ISO=400"_s, u"-ExifIFD:DateTimeOriginal=2020:01:15 08:30:00"_s, u"-GPSLatitude=48.85"_s,
        u"-GPSLatitudeRef=S"_s, u"-GPSLongitude=2.35"_s, u"-GPSLongitudeRef=W"_s};
    for (const QString& nom : {u"photo.jpg"_s, u"photo.tif"_s, u"photo.psd"_s, u"photo.heic"_s}) {
        SCOPED_TRACE(nom.toStdString());
        const QString chemin = atelier.image(nom, 64, 48, etiquettes);
        IFS::FileFacts facts = IFS::readFacts(chemin);
        facts.normalize();
        EXPECT_EQ(facts.pixelWidth, atelier.exiftool(chemin, u"ImageWidth"_s).toLongLong());
        EXPECT_EQ(facts.pixelHeight, atelier.exiftool(chemin, u"ImageHeight"_s).toLongLong());
        EXPECT_EQ(facts.fileSize, QFileInfo(chemin).size());
        EXPECT_EQ(facts.cameraMake, atelier.exiftool(chemin, u"Make"_s));
        EXPECT_EQ(facts.cameraModel, atelier.exiftool(chemin, u"Model"_s));
        EXPECT_EQ(facts.lensModel, atelier.exiftool(chemin, u"LensModel"_s));
        EXPECT_EQ(facts.iso, atelier.exiftool(chemin, u"ISO"_s).toInt());
        // Both sides go through the same formatter, so this compares only the number read; the
        // fixed texts below check the formatting, such as 23.4 becoming 23 mm.
        EXPECT_EQ(facts.focalLength, IFS::texteFocale(atelier.exiftool(chemin, u"FocalLength"_s).toDouble()));
        EXPECT_EQ(facts.aperture, IFS::texteOuverture(atelier.exiftool(chemin, u"FNumber"_s).toDouble()));
        EXPECT_EQ(facts.shutterSpeed, IFS::texteExposition(atelier.exiftool(chemin, u"ExposureTime"_s).toDouble()));
        EXPECT_EQ((std::tuple{facts.focalLength, facts.aperture, facts.shutterSpeed}),
            (std::tuple{u"23 mm"_s, u"f/2.8"_s, u"1/250 s"_s}));
        ASSERT_TRUE(facts.latitude && facts.longitude);
        // Composite tags have the reference applied, so exiftool also gives -48.85 here.
        EXPECT_NEAR(*facts.latitude, atelier.exiftool(chemin, u"Composite:GPSLatitude"_s).toDouble(), 1e-6);
        EXPECT_NEAR(*facts.longitude, atelier.exiftool(chemin, u"Composite:GPSLongitude"_s).toDouble(), 1e-6);
        EXPECT_LT(*facts.latitude, 0);
        ASSERT_TRUE(facts.dateTaken);
        // 08:30 in the fixed zone is 07:30 UTC in January.
        EXPECT_EQ(facts.dateTaken->toUTC(), QDateTime(QDate(2020, 1, 15), QTime(7, 30), Qt::UTC));
        EXPECT_FALSE(facts.dateIsUncertain);
        // This text is filled from an XMP date, and these files were given only an EXIF one.
        EXPECT_TRUE(facts.dateDuFichier.isEmpty());
    }
}

// A file whose IIM texts carry control characters (exiftool writes them as given): none enters
// the library; the caption keeps its line break, the one-line texts have a space for theirs.
TEST_F(ReadFacts, bringNoControlCharacterOfTheFileIntoTheLibrary)
{
    const QString chemin = atelier.image(u"photo.jpg"_s, 64, 48,
        {u"-IPTC:Caption-Abstract=Bateaux\u001b[0m au port\u007f\nsoir"_s, u"-IPTC:City=Besan\u0007çon\tDoubs"_s,
            u"-IPTC:Keywords=ba\u0008teau"_s, u"-IPTC:Keywords=\u0001"_s, u"-IPTC:ObjectName=Port\u0005"_s});
    // The file holds them indeed.
    ASSERT_TRUE(ImagesDeTest::lancer(u"exiftool"_s, {u"-b"_s, u"-IPTC:City"_s, chemin}).contains('\x07'));
    IFS::FileFacts facts = IFS::readFacts(chemin);
    facts.normalize();
    // Only the escape character itself goes: the printable [0m that followed it stays, and the
    // delete character before the line break is dropped.
    EXPECT_EQ(facts.existingCaption, u"Bateaux[0m au port\nsoir"_s);
    // The bell vanishes without trace, while the tab separates two words and becomes a space.
    EXPECT_EQ(facts.existingCity, u"Besançon Doubs"_s);
    // The second keyword was nothing but a control character, so it is dropped rather than kept
    // empty.
    EXPECT_EQ(facts.existingKeywords, QStringList{u"bateau"_s});
    EXPECT_EQ(facts.existingTitle, u"Port"_s);
}

TEST_F(ReadFacts, ofACanonCR3GiveItsSizeDateAndCamera)
{
    // The first TIFF block holds make, model and orientation, the second the capture date and the
    // dimensions 6000 by 4000. Text lengths count the closing zero byte: 5 letters give 6.
    const QString chemin = atelier.fichier(u"IMG_0001.CR3"_s,
        CR3DeTest::cr3(CR3DeTest::tiff({
                           {0x010F, 2, {}, QByteArray("Canon", 6)},
                           {0x0110, 2, {}, QByteArray("Canon EOS R6", 13)},
                           {0x0112, 3, {6}, {}},
                       }),
            CR3DeTest::tiff({
                {0x9003, 2, {}, QByteArray("2023:06:01 12:34:56", 20)},
                {0xA002, 4, {6000}, {}},
                {0xA003, 4, {4000}, {}},
            })));
    IFS::FileFacts facts = IFS::readFacts(chemin);
    facts.normalize();
    // Orientation 6 is a quarter turn, so the stored 6000 by 4000 is given as 4000 by 6000.
    EXPECT_EQ(facts.pixelWidth, 4000);
    EXPECT_EQ(facts.pixelHeight, 6000);
    EXPECT_EQ(facts.cameraMake, u"Canon"_s);
    EXPECT_EQ(facts.cameraModel, u"Canon EOS R6"_s);
    ASSERT_TRUE(facts.dateTaken);
    EXPECT_FALSE(facts.dateIsUncertain);
    // In June the zone is two hours ahead, so 12:34:56 becomes 10:34:56 UTC.
    EXPECT_EQ(facts.dateTaken->toUTC(), QDateTime(QDate(2023, 6, 1), QTime(10, 34, 56), Qt::UTC));
}

TEST_F(ReadFacts, ofACR3TheMetadataLibraryGivesNothingOfComeFromLibRaw)
{
    const QByteArray ifd0 = CR3DeTest::tiff({
        {0x010F, 2, {}, QByteArray("Canon", 6)},
        {0x0110, 2, {}, QByteArray("Canon EOS R6", 13)},
    });
    // The last box below declares 0x00100000, or 1,048,576 bytes, where 16 are present. Its length
    // is passed explicitly because the literal contains zero bytes.
    const struct {
        const char* nom;
        QByteArray suite;
    } cas[]{
        // The metadata library reads the file but finds no picture size in it.
        {"sans-taille.cr3", {}},
        // A last box that declares more bytes than the file holds: the library refuses the file.
        {"refuse.cr3",
            QByteArray("\x00\x10\x00\x00"
                       "free"
                       "\x00\x00\x00\x00\x00\x00\x00\x00",
                16)},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const IFS::FileFacts facts = IFS::readFacts(
            atelier.fichier(QString::fromLatin1(c.nom), CR3DeTest::cr3AvecPiste(ifd0, 6000, 4000, c.suite)));
        EXPECT_EQ(facts.pixelWidth, 6000);
        EXPECT_EQ(facts.pixelHeight, 4000);
        EXPECT_EQ(facts.cameraMake, u"Canon"_s);
    }
}

TEST_F(ReadFacts, ofARawFileTheMetadataLibraryDoesNotKnowComeFromLibRaw)
{
    // No X3F file can be made with the tools of this system: a headerless raw dump stands in,
    // which LibRaw tells by its size alone (an AVT F-080C, 1024 × 768) and the metadata library
    // does not know.
    const QByteArray vidage(786432, '\0');
    const IFS::FileFacts facts = IFS::readFacts(atelier.fichier(u"vidage.raw"_s, vidage));
    EXPECT_EQ(facts.cameraMake, u"AVT"_s);
    EXPECT_EQ(facts.cameraModel, u"F-080C"_s);
    EXPECT_EQ(facts.pixelWidth, 1024);
    EXPECT_EQ(facts.pixelHeight, 768);
    // Under the name of a file that is no raw file, it is not read.
    const IFS::FileFacts jpeg = IFS::readFacts(atelier.fichier(u"vidage.jpg"_s, vidage));
    EXPECT_EQ(jpeg.pixelWidth, 0);
    EXPECT_TRUE(jpeg.cameraMake.isEmpty());
}

TEST_F(ReadFacts, giveThePixelSizeAsShownUnderEveryOrientation)
{
    const QString chemin = atelier.image(u"photo.jpg"_s, 400, 300);
    for (int orientation = 1; orientation <= 8; ++orientation) {
        atelier.etiqueter(chemin, {u"-n"_s, u"-Orientation="_s + QString::number(orientation)});
        const IFS::FileFacts facts = IFS::readFacts(chemin);
        // Values 5 to 8 swap rows and columns, so 400 by 300 reads as 300 by 400; 2 to 4 only
        // mirror or turn by half and keep the size.
        const bool quartDeTour = orientation > 4;
        EXPECT_EQ(facts.pixelWidth, quartDeTour ? 300 : 400) << orientation;
        EXPECT_EQ(facts.pixelHeight, quartDeTour ? 400 : 300) << orientation;
    }
}

TEST_F(ReadFacts, keepOnlyAValidNonZeroPosition)
{
    // Without references the degrees count as north and east. A position is dropped whole: at
    // exactly 0, 0, with a latitude above 90, or when one coordinate is missing.
    const struct {
        QStringList etiquettes;
        std::optional<std::pair<double, double>> position;
    } cas[]{
        {{u"-GPSLatitude=48.85"_s, u"-GPSLongitude=2.35"_s}, std::pair{48.85, 2.35}},
        {{u"-GPSLatitude=48.85"_s, u"-GPSLatitudeRef=S"_s, u"-GPSLongitude=2.35"_s, u"-GPSLongitudeRef=E"_s},
            std::pair{-48.85, 2.35}},
        {{u"-GPSLatitude=0"_s, u"-GPSLongitude=0"_s}, std::nullopt},
        {{u"-GPSLatitude=91"_s, u"-GPSLongitude=2.35"_s}, std::nullopt},
        {{u"-GPSLatitude=48.85"_s}, std::nullopt},
    };
    for (const auto& [etiquettes, position] : cas) {
        SCOPED_TRACE(etiquettes.join(u' ').toStdString());
        const QString chemin = atelier.image(u"gps.jpg"_s, 16, 16, etiquettes);
        const IFS::FileFacts facts = IFS::readFacts(chemin);
        // Must stop the test on a mismatch, because the optionals are dereferenced below.
        ASSERT_EQ(facts.latitude.has_value(), position.has_value());
        EXPECT_EQ(facts.longitude.has_value(), position.has_value());
        if (position) {
            EXPECT_NEAR(*facts.latitude, position->first, 1e-6);
            EXPECT_NEAR(*facts.longitude, position->second, 1e-6);
        }
        // The next case uses the same name and must not start from a file that still has this
        // position.
        QFile::remove(chemin);
    }
}

TEST_F(ReadFacts, takeTheDateFromTheSidecarThenEmbeddedXMPThenExifThenTheFileSystem)
{
    const QDateTime exif(QDate(2020, 1, 15), QTime(8, 30));
    // Two unreadable dates behave differently: an unreadable EXIF original hides the valid
    // digitised date and leaves the modification date, whereas an unreadable sidecar date gives
    // way to EXIF. A partial 2019-06 becomes 1 June 2019 at midnight.
    const struct {
        const char* cas;
        QStringList etiquettes;
        QString dateDuSidecar;         // none when empty
        std::optional<QDateTime> date; // none: the modification date
        // The XMP date as written, which keeps its precision: 2019-06 names no day, although the
        // date above needs one. Empty when the date came from elsewhere.
        QString dateDuFichier;
    } cas[]{
        {"no date at all", {}, {}, std::nullopt, {}},
        {"EXIF original", {u"-DateTimeOriginal=2020:01:15 08:30:00"_s}, {}, exif, {}},
        {"EXIF digitised", {u"-CreateDate=2020:01:15 08:30:00"_s}, {}, exif, {}},
        {"unreadable original, valid digitised",
            {u"-n"_s, u"-DateTimeOriginal=15/01/2020"_s, u"-CreateDate=2020:01:15 08:30:00"_s}, {}, std::nullopt, {}},
        {"embedded XMP over EXIF",
            {u"-DateTimeOriginal=2020:01:15 08:30:00"_s, u"-XMP-photoshop:DateCreated=2019-06"_s}, {},
            QDateTime(QDate(2019, 6, 1), QTime(0, 0)), u"2019-06"_s},
        {"sidecar over both", {u"-DateTimeOriginal=2020:01:15 08:30:00"_s, u"-XMP-photoshop:DateCreated=2019-06"_s},
            u"2023-07-14"_s, QDateTime(QDate(2023, 7, 14), QTime(0, 0)), u"2023-07-14"_s},
        {"unreadable sidecar date", {u"-DateTimeOriginal=2020:01:15 08:30:00"_s}, u"hier"_s, exif, {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        const QString chemin = atelier.image(u"date.jpg"_s, 16, 16, c.etiquettes);
        // Cases share one name, so a sidecar left by the previous case would supply its date to
        // this one.
        QFile::remove(IFS::cheminDuSidecar(chemin));
        if (!c.dateDuSidecar.isEmpty())
            sidecar(chemin,
                u"<photoshop:DateCreated>"_s + c.dateDuSidecar
                    + u"</photoshop:DateCreated><dc:subject><rdf:Bag><rdf:li>k</rdf:li></rdf:Bag></dc:subject>"_s);
        const IFS::FileFacts facts = IFS::readFacts(chemin);
        ASSERT_TRUE(facts.dateTaken);
        EXPECT_EQ(*facts.dateTaken, c.date.value_or(QFileInfo(chemin).lastModified()));
        // Uncertain exactly when the file system had to supply the date.
        EXPECT_EQ(facts.dateIsUncertain, !c.date.has_value());
        EXPECT_EQ(facts.dateDuFichier, c.dateDuFichier);
    }
}

TEST_F(ReadFacts, readIIMTextsInTheirCharacterSet)
{
    // The IIM texts are written as Latin bytes with no marker, which the next check confirms.
    const QString latin = atelier.image(u"latin.jpg"_s, 16, 16,
        {u"-charset"_s, u"iptc=Latin"_s, u"-IPTC:City=Orléans"_s, u"-IPTC:Caption-Abstract=Été à Sète"_s});
    ASSERT_EQ(atelier.exiftool(latin, u"IPTC:CodedCharacterSet"_s), u""_s);
    const QString utf8 = atelier.image(u"utf8.jpg"_s, 16, 16,
        {u"-IPTC:CodedCharacterSet=UTF8"_s, u"-IPTC:City=Orléans"_s, u"-IPTC:Caption-Abstract=Été à Sète"_s});
    const QString sansMarque = atelier.image(u"sansmarque.jpg"_s, 16, 16,
        {u"-charset"_s, u"iptc=UTF8"_s, u"-IPTC:City=Orléans"_s, u"-IPTC:Caption-Abstract=Été à Sète"_s});
    // Two of these carry no marker and differ only in their bytes: é is E9 in Latin and C3 A9 in
    // UTF-8. An E9 followed by the a of Orléans is not valid UTF-8.
    for (const QString& chemin : {latin, utf8, sansMarque}) {
        const IFS::FileFacts facts = IFS::readFacts(chemin);
        EXPECT_EQ(facts.existingCity, u"Orléans"_s) << chemin.toStdString();
        EXPECT_EQ(facts.existingCaption, u"Été à Sète"_s) << chemin.toStdString();
    }
}

TEST_F(ReadFacts, letIIMOverrideTheSidecarExceptAPlaceholderOverARealCaption)
{
    const QString chemin = atelier.image(u"iim.jpg"_s, 16, 16,
        {u"-IPTC:Caption-Abstract=SONY DSC"_s, u"-IPTC:Keywords= "_s, u"-IPTC:Keywords="_s, u"-IPTC:By-line= "_s,
            u"-IPTC:By-line=Ana Lima"_s, u"-IPTC:City=Lyon"_s, u"-IPTC:ObjectName=Titre IIM"_s,
            u"-IPTC:SpecialInstructions=Pas de recadrage"_s, u"-IPTC:Country-PrimaryLocationCode=FRA"_s,
            u"-IPTC:By-lineTitle=Photographe"_s});
    sidecar(chemin,
        u"<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">Vraie légende</rdf:li></rdf:Alt></dc:description>"
        "<dc:subject><rdf:Bag><rdf:li>chat</rdf:li></rdf:Bag></dc:subject>"
        "<photoshop:City>Paris</photoshop:City><photoshop:Instructions>du sidecar</photoshop:Instructions>"
        "<photoshop:Headline>Titre fort</photoshop:Headline>"_s);
    IFS::FileFacts facts = IFS::readFacts(chemin);
    // normalize has not run yet, so this is the merge itself: the placeholder in the IIM caption
    // loses to the sidecar's real one.
    EXPECT_EQ(facts.existingCaption, u"Vraie légende"_s);
    // Blank IIM keywords count as none and leave the sidecar's list in place.
    EXPECT_EQ(facts.existingKeywords, QStringList{u"chat"_s});
    EXPECT_EQ(facts.existingCreator, u"Ana Lima"_s);
    EXPECT_EQ(facts.existingCity, u"Lyon"_s);
    EXPECT_EQ(facts.existingTitle, u"Titre IIM"_s);
    EXPECT_EQ(facts.existingHeadline, u"Titre fort"_s);
    EXPECT_EQ(facts.existants15.instructions, u"Pas de recadrage"_s);
    EXPECT_EQ(facts.existants15.codePays, u"FRA"_s);
    EXPECT_EQ(facts.existants15.fonctionAuteur, u"Photographe"_s);

    // Alone, the placeholder is read and then cleared; one real keyword replaces the sidecar's.
    QFile::remove(IFS::cheminDuSidecar(chemin));
    atelier.etiqueter(
        chemin, {u"-IPTC:Caption-Abstract=  sony   dsc "_s, u"-IPTC:Keywords=chien"_s, u"-IPTC:Keywords= "_s});
    sidecar(chemin, u"<dc:subject><rdf:Bag><rdf:li>chat</rdf:li></rdf:Bag></dc:subject>"_s);
    facts = IFS::readFacts(chemin);
    EXPECT_EQ(facts.existingCaption, u"  sony   dsc "_s);
    // One real keyword is enough for the IIM list to be taken whole, blank entry included;
    // normalize removes the blank afterwards.
    EXPECT_EQ(facts.existingKeywords, (QStringList{u"chien"_s, u" "_s}));
    facts.normalize();
    // The placeholder is recognised in spite of its lower case and extra spaces.
    EXPECT_EQ(facts.existingCaption, u""_s);
    EXPECT_EQ(facts.existingKeywords, QStringList{u"chien"_s});
}

TEST_F(ReadFacts, keepTheFileSystemAndSidecarFactsOfAFileThatIsNoImage)
{
    const QString chemin = atelier.fichier(u"faux.jpg"_s, "ceci n'est pas une image");
    sidecar(chemin,
        u"<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">Légende</rdf:li></rdf:Alt></dc:description>"_s);
    const IFS::FileFacts facts = IFS::readFacts(chemin);
    // The text is 24 bytes long, so the size is known even though no picture could be decoded.
    EXPECT_EQ(facts.fileSize, 24);
    EXPECT_EQ(facts.pixelWidth, 0);
    EXPECT_EQ(facts.existingCaption, u"Légende"_s);
    ASSERT_TRUE(facts.dateTaken);
    EXPECT_EQ(*facts.dateTaken, QFileInfo(chemin).lastModified());
    EXPECT_TRUE(facts.dateIsUncertain);

    const IFS::FileFacts absent = IFS::readFacts(atelier.chemin(u"absent.jpg"_s));
    // With no file there is not even a modification date to fall back on, unlike the undecodable
    // file above.
    EXPECT_EQ(absent.fileSize, 0);
    EXPECT_FALSE(absent.dateTaken);
}

// A JPEG of metadata with no frame or scan (Exiv2's table.jpg): no picture to decode, yet its texts
// are the file's own and are read, as exiftool reads them.
TEST(ReadFactsOfAFileWithoutImage, giveItsTitleCaptionPlaceAndKeywords)
{
    // This test uses a file kept with the tests rather than one built in the atelier, and it
    // checks no date, since its suite does not fix the time zone.
    IFS::FileFacts facts
        = IFS::readFacts(QString::fromUtf8(CheminsDesTests::fixtures()) + u"/exiv2/table.jpg"_s);
    facts.normalize();
    EXPECT_EQ(facts.fileSize, 568);
    EXPECT_EQ(facts.pixelWidth, 0);
    EXPECT_EQ(facts.existingTitle, u"GreeenDude"_s);
    EXPECT_EQ(facts.existingCaption, u"Smiley green faced dude (iptc caption)"_s);
    EXPECT_EQ(facts.existingCity, u"Seattle"_s);
    EXPECT_EQ(facts.existingRegion, u"WA"_s);
    EXPECT_EQ(facts.existingCountry, u"USA"_s);
    EXPECT_EQ(facts.existingKeywords, (QStringList{u"Green"_s, u"Smiley"_s, u"Dude"_s}));
    EXPECT_EQ(facts.existingCreator, u"Its me"_s);
    EXPECT_EQ(facts.existingRights, u"© 2004 Nobody"_s);
}

} // namespace
