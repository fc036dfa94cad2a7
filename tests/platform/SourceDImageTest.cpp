// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Image/SourceDImage.h"
#include "support/CheminsDesTests.h"

#include "platform/Conteneurs/PaquetXMP.h"
#include "platform/Image/ImageReduite.h"
#include "platform/Image/LectureRAW.h"
#include "platform/Image/ResolutionDImage.h"
#include "support/CR3DeTest.h"
#include "support/ImagesDeTest.h"

#include <QDir>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Cause = ErreurDImage::Cause;

// A small ICC profile (version 2 display profile) whose only tag is its description.
QByteArray profilICC(const QByteArray& description)
{
    // ICC numbers are stored with the high byte first, whatever the machine's own order.
    const auto grand = [](quint32 v) {
        QByteArray o(4, '\0');
        qToBigEndian(v, o.data());
        return o;
    };
    // The length counts the closing zero: "Profil de test" has 14 characters, so 15 is written.
    // The zeros after it are the empty Unicode and Macintosh forms of the text, which a version 2
    // description must still have room for; the tag takes 105 bytes here.
    QByteArray desc = "desc" + QByteArray(4, '\0') + grand(quint32(description.size() + 1)) + description
        + QByteArray(1, '\0') + QByteArray(8, '\0') + QByteArray(3, '\0') + QByteArray(67, '\0');
    // The pieces add up to the fixed 128 bytes of an ICC header. The first four hold the profile's
    // size, unknown at this point and left at zero.
    QByteArray entete = grand(0) + QByteArray(4, '\0') + grand(0x02100000) + "mntrRGB XYZ " + QByteArray(12, '\0')
        + "acsp" + QByteArray(24, '\0') + grand(0) + grand(0x0000F6D6) + grand(0x00010000) + grand(0x0000D32D)
        + QByteArray(48, '\0');
    // The tag's data starts at 144: 128 bytes of header, 4 for the number of tags and 12 for the
    // one table entry. A second tag would move that offset.
    QByteArray profil = entete + grand(1) + "desc" + grand(144) + grand(quint32(desc.size())) + desc;
    // Writes the final size over the zero at the start: 144 + 105 = 249 for "Profil de test".
    qToBigEndian(quint32(profil.size()), profil.data());
    return profil;
}

// The file is closed when the function returns, so its bytes are on disk before a caller hands the
// path to another program.
QString ecrireDansLeDossier(const QTemporaryDir& dossier, const QString& nom, const QByteArray& octets)
{
    const QString chemin = dossier.filePath(nom);
    QFile fichier(chemin);
    EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(octets);
    return chemin;
}

QByteArray lireLeFichier(const QString& chemin)
{
    QFile fichier(chemin);
    EXPECT_TRUE(fichier.open(QIODevice::ReadOnly));
    return fichier.readAll();
}

// A CR3 file of a camera turned a quarter clockwise, its orientation written as a signed long.
QByteArray petitCR3()
{
    using CR3DeTest::Entree;
    // The count of a text field includes its closing zero, which the string literal supplies: 6
    // for "Canon", 13 for "Canon EOS R6".
    const QByteArray ifd0 = CR3DeTest::tiff({
        {0x010F, 2, {}, QByteArray("Canon", 6)},
        {0x0110, 2, {}, QByteArray("Canon EOS R6", 13)},
        {0x0112, 9, {6}, {}},
    });
    // The rational 28/10 is the aperture read back as 2.8. The last two entries give the 6000 by
    // 4000 pixels that the source must report for this file.
    const QByteArray exif = CR3DeTest::tiff({
        {0x829D, 5, {28, 10}, {}},
        {0x8827, 3, {400}, {}},
        {0x9003, 2, {}, QByteArray("2023:06:01 12:34:56", 20)},
        {0xA002, 4, {6000}, {}},
        {0xA003, 4, {4000}, {}},
    });
    return CR3DeTest::cr3(ifd0, exif);
}

// The fields the writer sets, as the independent readers name them.
struct Champ {
    QString exiftool;
    QString exiv2;
    // Written as exiv2 prints it, with the language mark before a description. The comparison with
    // exiftool takes that mark out first.
    QString attendu;
    bool iim = false; // also an IIM dataset, absent from HEIF files
};

// These rows mirror the values set in champsAEcrire(), so the two must change together. A single
// IPTC key gives two rows: the city is expected both as an XMP property and as an IIM dataset.
const QList<Champ>& champsEcrits()
{
    static const QList<Champ> champs{
        {u"XMP-photoshop:City"_s, u"Xmp.photoshop.City"_s, u"Zürich"_s},
        {u"IPTC:City"_s, u"Iptc.Application2.City"_s, u"Zürich"_s, true},
        {u"XMP-dc:Description"_s, u"Xmp.dc.description"_s, u"lang=\"x-default\" Une légende"_s},
        {u"IPTC:Caption-Abstract"_s, u"Iptc.Application2.Caption"_s, u"Une légende"_s, true},
        {u"XMP-dc:Subject"_s, u"Xmp.dc.subject"_s, u"été, mer"_s},
        {u"XMP-iptcExt:AboutCvTermCvId"_s, u"Xmp.iptcExt.AboutCvTerm[1]/Iptc4xmpExt:CvId"_s,
            u"http://cv.iptc.org/newscodes/mediatopic/"_s},
        {u"XMP-iptcCore:CreatorWorkEmail"_s, u"Xmp.iptc.CreatorContactInfo/Iptc4xmpCore:CiEmailWork"_s,
            u"a@example.org"_s},
    };
    return champs;
}

// Starts from what the source already holds, or from nothing when it has no XMP. Properties not
// named here, such as an earlier dc:Rights, therefore stay in the set to be written.
MetadonneesDImage champsAEcrire(const SourceDImage& source)
{
    MetadonneesDImage m = source.metadonnees().value_or(MetadonneesDImage());
    m.poserIPTC(CleIPTC::city, {u"Zürich"_s});
    m.poserIPTC(CleIPTC::captionAbstract, {u"Une légende"_s});
    m.poserIPTC(CleIPTC::keywords, {u"été"_s, u"mer"_s});
    // The path counts array items from 0, exiv2 from 1: item [0] here is the one its name for the
    // same field calls [1].
    EXPECT_TRUE(
        m.poserTexte(u"Iptc4xmpExt:AboutCvTerm[0].Iptc4xmpExt:CvId", u"http://cv.iptc.org/newscodes/mediatopic/"_s));
    EXPECT_TRUE(m.poserTexte(u"Iptc4xmpCore:CreatorContactInfo.Iptc4xmpCore:CiEmailWork", u"a@example.org"_s));
    EXPECT_TRUE(m.poserTexte(u"pv:Fields", u"{\"titre\":\"é\"}"_s));
    return m;
}

// Writes a copy of the image and returns its bytes, not its path, because the temporary folder is
// gone once the function returns. Without metadata of its own the caller gets the values of
// champsAEcrire().
QByteArray ecrire(const QByteArray& image, const QString& extension, const MetadonneesDImage* metadonnees = nullptr)
{
    const auto source = SourceDImage::depuisOctets(image);
    EXPECT_TRUE(source) << (source ? "" : source.echec().description.toStdString());
    // The expectation above reports a failure but does not stop the function; without this return
    // an absent source would be used below.
    if (!source)
        return {};
    QTemporaryDir dossier;
    const QString destination = dossier.filePath(u"copie."_s + extension);
    // What comes back is the failure, if there was one: an empty value means that the copy was
    // written.
    const auto echec = source->copierAvecMetadonnees(destination, metadonnees ? *metadonnees : champsAEcrire(*source));
    EXPECT_FALSE(echec) << (echec ? echec->description.toStdString() : "");
    return lireLeFichier(destination);
}

class UneCopieAvecMetadonnees : public testing::TestWithParam<QString> {};

TEST_P(UneCopieAvecMetadonnees, isReadBackIdenticallyByExiftoolAndExiv2AndKeepsPixelsExifIccAndResources)
{
    const QString extension = GetParam();
    const bool heif = extension == u"heic"_s;
    QTemporaryDir dossier;
    // exiftool's "<=" form takes a tag's value from a file, so the profile must be on disk before
    // the image is made.
    const QString icc = ecrireDansLeDossier(dossier, u"profil.icc"_s, profilICC("Profil de test"));
    QStringList etiquettes{
        u"-EXIF:Make=Fabricant"_s, u"-EXIF:DateTimeOriginal=2021:05:03 10:20:30"_s, u"-XMP-dc:Rights=Droits d'avant"_s};
    // These two are left out for HEIC, and the checks at the end of the test leave them out on the
    // same condition.
    if (!heif)
        etiquettes << u"-ICC_Profile<="_s + icc << u"-Photoshop:URL=http://example.org/ressource"_s;
    const QByteArray avant = ImagesDeTest::image(extension, etiquettes);
    const QByteArray apres = ecrire(avant, extension);
    ASSERT_FALSE(apres.isEmpty());

    for (const Champ& champ : champsEcrits()) {
        // IIM rows are skipped for HEIC; the same values are still checked there through their XMP
        // rows.
        if (champ.iim && heif)
            continue;
        // exiftool's answer loses its quotation marks and the expected text its language mark, so
        // both sides come down to "Une légende" for the description.
        EXPECT_EQ(ImagesDeTest::lireAvecExiftool(apres, extension, champ.exiftool).replace(u"\""_s, QString()),
            QString(champ.attendu).replace(u"lang=\"x-default\" "_s, QString()))
            << champ.exiftool.toStdString();
        if (!heif) { // the exiv2 command of this system reads no HEIF file
            EXPECT_EQ(ImagesDeTest::lireAvecExiv2(apres, extension, champ.exiv2), champ.attendu)
                << champ.exiv2.toStdString();
        }
    }
    if (!heif) {
        // IIM text has no fixed encoding. Without this mark a reader could take the two UTF-8
        // bytes of "ü" for two Latin characters.
        EXPECT_EQ(ImagesDeTest::lireAvecExiftool(apres, extension, u"IPTC:CodedCharacterSet"_s), u"UTF8"_s);
    }
    // The text patches of the writer look for the literal prefixes.
    const auto paquet
        = PaquetXMP::texte(apres, heif ? PaquetXMP::typeHEIC : QStringView(SourceDImage::depuisOctets(apres)->type()));
    ASSERT_TRUE(paquet);
    EXPECT_TRUE(paquet->contains(u"Iptc4xmpExt:AboutCvTerm"_s));
    EXPECT_TRUE(paquet->contains(u"pv:Fields"_s));

    EXPECT_EQ(ImagesDeTest::lireAvecExiftool(apres, extension, u"XMP-dc:Rights"_s), u"Droits d'avant"_s)
        << "a property the write does not name is kept";
    // Compares the images and not the files: the bytes around the pixels have to change, the
    // pixels may not.
    EXPECT_EQ(ImagesDeTest::empreinteDesPixels(apres, extension), ImagesDeTest::empreinteDesPixels(avant, extension));
    EXPECT_EQ(ImagesDeTest::lireAvecExiftool(apres, extension, u"EXIF:Make"_s), u"Fabricant"_s);
    EXPECT_EQ(ImagesDeTest::lireAvecExiftool(apres, extension, u"EXIF:DateTimeOriginal"_s), u"2021:05:03 10:20:30"_s);
    if (!heif) {
        EXPECT_EQ(
            ImagesDeTest::lireAvecExiftool(apres, extension, u"ICC_Profile:ProfileDescription"_s), u"Profil de test"_s);
        EXPECT_EQ(
            ImagesDeTest::lireAvecExiftool(apres, extension, u"Photoshop:URL"_s), u"http://example.org/ressource"_s);
    }
}

// The extension becomes the end of the test's name. GoogleTest accepts only letters, digits and
// underscores there, so a value with a dot would need another name.
INSTANTIATE_TEST_SUITE_P(Formats, UneCopieAvecMetadonnees, testing::Values(u"jpg"_s, u"tif"_s, u"psd"_s, u"heic"_s),
    [](const auto& info) { return info.param.toStdString(); });

// The digest of the IPTC record among the Photoshop resources, as exiftool reads it and as it
// computes it from the record.
void verifierLEmpreinte(const QByteArray& fichier, const QString& extension)
{
    // The length is checked first: if the digest were missing, both readings could be empty and
    // would compare equal. An MD5 digest is 16 bytes, hence 32 hexadecimal digits.
    const QString lue = ImagesDeTest::lireAvecExiftool(fichier, extension, u"Photoshop:IPTCDigest"_s);
    EXPECT_EQ(lue.size(), 32) << lue.toStdString();
    EXPECT_EQ(lue, ImagesDeTest::lireAvecExiftool(fichier, extension, u"CurrentIPTCDigest"_s));
    EXPECT_FALSE(ImagesDeTest::lireAvecExiftool(fichier, extension, u"Warning"_s).contains(u"IPTCDigest"_s));
}

class UneCopieAvecRessourcesPhotoshop : public testing::TestWithParam<QString> {};

TEST_P(UneCopieAvecRessourcesPhotoshop, carriesTheDigestOfItsNewIptcRecord)
{
    const QString extension = GetParam();
    // The image starts with an old caption and a digest that matches it. A copy that kept this
    // digest beside its new caption would fail the last check.
    const QByteArray avant = ImagesDeTest::image(extension,
        {u"-IPTC:Caption-Abstract=Ancienne"_s, u"-Photoshop:URL=http://example.org/ressource"_s,
            u"-Photoshop:IPTCDigest=new"_s});
    // Makes sure that the starting image is consistent, so that a mismatch after the write can
    // only come from the write.
    verifierLEmpreinte(avant, extension);
    const QByteArray apres = ecrire(avant, extension);
    ASSERT_FALSE(apres.isEmpty());
    EXPECT_EQ(ImagesDeTest::lireAvecExiftool(apres, extension, u"IPTC:Caption-Abstract"_s), u"Une légende"_s);
    // The digest is one Photoshop resource among others; renewing it must not drop its neighbours.
    EXPECT_EQ(ImagesDeTest::lireAvecExiftool(apres, extension, u"Photoshop:URL"_s), u"http://example.org/ressource"_s);
    verifierLEmpreinte(apres, extension);
}

// HEIC is absent because this test reads the IIM record and the Photoshop resources, which the
// HEIC images here do not carry.
INSTANTIATE_TEST_SUITE_P(Formats, UneCopieAvecRessourcesPhotoshop, testing::Values(u"jpg"_s, u"tif"_s, u"psd"_s),
    [](const auto& info) { return info.param.toStdString(); });

TEST(AHeifFile, withoutXmpGainsAnItemThatLibheifFindsAndStillDecodes)
{
    const QByteArray avant = ImagesDeTest::image(u"heic"_s);
    const auto source = SourceDImage::depuisOctets(avant);
    ASSERT_TRUE(source);
    ASSERT_EQ(source->type(), u"public.heic"_s);
    ASSERT_FALSE(source->metadonnees()) << "heif-enc writes no XMP";
    // A sound file without a packet must be told from a damaged one: the answer is "not found",
    // not a format error.
    EXPECT_EQ(PaquetXMP::localiser(avant, PaquetXMP::typeHEIC).echec(), EchecDeFormat::introuvable);

    const QByteArray apres = ecrire(avant, u"heic"_s);
    const auto relue = SourceDImage::depuisOctets(apres);
    ASSERT_TRUE(relue);
    ASSERT_TRUE(relue->metadonnees());
    EXPECT_EQ(relue->metadonnees()->texte(u"photoshop:City"), u"Zürich"_s);
    EXPECT_EQ(relue->proprietes().pixelWidth, source->proprietes().pixelWidth);
    // A HEIF file records where its image data lies. If adding the item moved that data without
    // correcting those positions, the pixels would differ or no longer decode.
    EXPECT_EQ(ImagesDeTest::empreinteDesPixels(apres, u"heic"_s), ImagesDeTest::empreinteDesPixels(avant, u"heic"_s));
    EXPECT_TRUE(
        ImagesDeTest::sortieDeCommande(apres, u"heic"_s, u"heif-info"_s, {}).contains(u"XMP"_s, Qt::CaseInsensitive));

    // A second write replaces the packet in place of adding a second item.
    MetadonneesDImage encore = *relue->metadonnees();
    // Works on the metadata read back from the first copy, so the second write meets a file that
    // already has its XMP item.
    encore.poserIPTC(CleIPTC::city, {u"Genève"_s});
    const QByteArray troisieme = ecrire(apres, u"heic"_s, &encore);
    EXPECT_EQ(ImagesDeTest::lireAvecExiftool(troisieme, u"heic"_s, u"XMP-photoshop:City"_s), u"Genève"_s);
    // The content type is written once for each XMP item, so a second item would bring the count
    // to 2 even if readers happened to show the right city.
    EXPECT_EQ(troisieme.count("application/rdf+xml"), 1);
    EXPECT_EQ(
        ImagesDeTest::empreinteDesPixels(troisieme, u"heic"_s), ImagesDeTest::empreinteDesPixels(avant, u"heic"_s));
}

TEST(AnImageSource, readsSizeOrientationExifDatesCameraAndPosition)
{
    // The "#" after a tag name makes exiftool take the number as it is, and not look for it among
    // its orientation texts. Keywords given twice make a list of two.
    const QByteArray image = ImagesDeTest::image(u"jpg"_s,
        {u"-EXIF:Orientation#=6"_s, u"-EXIF:DateTimeOriginal=2021:05:03 10:20:30"_s, u"-EXIF:Make=NIKON"_s,
            u"-EXIF:Model=D850"_s, u"-EXIF:FocalLength=23.4"_s, u"-EXIF:FNumber=2.8"_s, u"-EXIF:ExposureTime=0.004"_s,
            u"-EXIF:ISO=200"_s, u"-GPSLatitude=48.85"_s, u"-GPSLatitudeRef=S"_s, u"-GPSLongitude=2.35"_s,
            u"-GPSLongitudeRef=E"_s, u"-IPTC:Keywords=a"_s, u"-IPTC:Keywords=b"_s});
    const auto source = SourceDImage::depuisOctets(image);
    ASSERT_TRUE(source);
    const ProprietesDImage& p = source->proprietes();
    EXPECT_EQ(source->type(), u"public.jpeg"_s);
    EXPECT_EQ(source->nombreDImages(), 1);
    EXPECT_EQ(p.pixelWidth, 16);
    EXPECT_EQ(p.pixelHeight, 16);
    EXPECT_EQ(p.orientation, 6);
    // The groups are optional and are read without a further check below, so the test must end
    // here if one is missing.
    ASSERT_TRUE(p.exif && p.tiff && p.gps && p.iptc);
    EXPECT_EQ(p.exif->dateTimeOriginal, u"2021:05:03 10:20:30"_s);
    // A date that the file does not have stays empty; it is not filled from the original date.
    EXPECT_FALSE(p.exif->dateTimeDigitized);
    // A missing value becomes 0 and fails the comparison, where reading an empty optional would be
    // undefined.
    EXPECT_DOUBLE_EQ(p.exif->focalLength.value_or(0), 23.4);
    EXPECT_DOUBLE_EQ(p.exif->fNumber.value_or(0), 2.8);
    EXPECT_DOUBLE_EQ(p.exif->exposureTime.value_or(0), 0.004);
    EXPECT_EQ(p.exif->isoSpeedRatings, QList<int>{200});
    EXPECT_EQ(p.tiff->make, u"NIKON"_s);
    EXPECT_EQ(p.tiff->model, u"D850"_s);
    // EXIF keeps a position as fractions of degrees, minutes and seconds, hence the tolerance. The
    // number stays positive: the southern side is told by latitudeRef alone.
    EXPECT_NEAR(p.gps->latitude.value_or(0), 48.85, 1e-6);
    EXPECT_EQ(p.gps->latitudeRef, u"S"_s);
    EXPECT_NEAR(p.gps->longitude.value_or(0), 2.35, 1e-6);
    EXPECT_EQ(p.iptc->value(CleIPTC::keywords), (QStringList{u"a"_s, u"b"_s}));
}

TEST(AnImageSource, convertsLatinOneIptcValuesWhenItMarksTheRecordUtf8)
{
    // With this option exiftool stores "é" as the single Latin byte 0xE9, which is not valid UTF-8
    // on its own.
    const QByteArray image
        = ImagesDeTest::image(u"jpg"_s, {u"-charset"_s, u"iptc=Latin"_s, u"-IPTC:Sub-location=Place Béco"_s});
    const auto source = SourceDImage::depuisOctets(image);
    ASSERT_TRUE(source && source->proprietes().iptc);
    EXPECT_EQ(source->proprietes().iptc->value(CleIPTC::subLocation), QStringList{u"Place Béco"_s});
    // Names the city alone, so the old place name has to be carried over by the write itself.
    MetadonneesDImage m;
    m.poserIPTC(CleIPTC::city, {u"Zürich"_s});
    const QByteArray apres = ecrire(image, u"jpg"_s, &m);
    // Marking the record as UTF-8 without converting the old value would leave the lone 0xE9 in
    // it, and the name would no longer read as "Béco".
    EXPECT_EQ(ImagesDeTest::lireAvecExiftool(apres, u"jpg"_s, u"IPTC:Sub-location"_s), u"Place Béco"_s);
    EXPECT_EQ(ImagesDeTest::lireAvecExiftool(apres, u"jpg"_s, u"IPTC:City"_s), u"Zürich"_s);
}

TEST(AnImageSource, refusesWhatItCannotReadWithItsReasonAndLeavesTheFileAlone)
{
    QTemporaryDir dossier;
    // The shell takes the first argument after its script as $0, here the path of the image. The
    // result is moved back over it so that the same file holds the converted bytes.
    const QByteArray psb = ImagesDeTest::apresCommande(ImagesDeTest::image(u"png"_s), u"png"_s, u"sh"_s,
        {u"-c"_s, u"convert \"$0\" PSB:\"$0.psb\" && mv \"$0.psb\" \"$0\""_s});
    // Makes sure that the conversion worked: the number after "8BPS" is 2 for the large document
    // format and 1 for an ordinary PSD, which would be accepted.
    ASSERT_TRUE(psb.startsWith(QByteArray("8BPS\0\2", 6)));
    struct Cas {
        QString nom;
        QByteArray octets;
        Cause cause;
    };
    // Two of the names end in .jpg although the content is no JPEG: the refusal must come from the
    // bytes, not from the extension.
    const QList<Cas> cas{
        {u"grand.psb"_s, psb, Cause::formatIllisible},
        {u"vide.jpg"_s, QByteArray(), Cause::formatIllisible},
        {u"texte.jpg"_s, QByteArray("pas une image"), Cause::formatIllisible},
        {u"image.gif"_s, ImagesDeTest::image(u"gif"_s), Cause::formatIllisible},
    };
    for (const Cas& c : cas) {
        const QString chemin = ecrireDansLeDossier(dossier, c.nom, c.octets);
        const auto source = SourceDImage::ouvrir(chemin);
        ASSERT_FALSE(source) << c.nom.toStdString();
        EXPECT_EQ(source.echec().cause, c.cause) << c.nom.toStdString();
        // A refused file must keep its bytes, including the empty one.
        EXPECT_EQ(lireLeFichier(chemin), c.octets);
    }
    // A path with no file behind it has a cause of its own, so that a caller can tell it from
    // content that cannot be read.
    const auto absent = SourceDImage::ouvrir(dossier.filePath(u"absent.jpg"_s));
    ASSERT_FALSE(absent);
    EXPECT_EQ(absent.echec().cause, Cause::fichierInaccessible);
}

TEST(AnImageSource, reportsAFormatThatCannotCarryMetadataAndWritesNothing)
{
    // The metadata library reads CR3 files but writes none.
    const auto source = SourceDImage::depuisOctets(petitCR3());
    ASSERT_TRUE(source) << source.echec().description.toStdString();
    QTemporaryDir dossier;
    const QString destination = dossier.filePath(u"copie.cr3"_s);
    const auto echec = source->copierAvecMetadonnees(destination, champsAEcrire(*source));
    ASSERT_TRUE(echec);
    EXPECT_EQ(echec->cause, Cause::sansMetadonnees);
    // The refusal must leave no file behind, not even an empty or partial one that could pass for
    // a copy.
    EXPECT_FALSE(QFile::exists(destination));
}

// Crafted media files (QuickTime, MP4, AVIF, AVI, Matroska, ASF), cut short and named .jpg: the
// metadata library would pick its video parsers by their content.
TEST(AnImageSource, refusesEveryOtherContentBeforeTheMetadataLibraryParsesIt)
{
    const QDir dossier(QString::fromUtf8(CheminsDesTests::fixtures()) + QStringLiteral("/types-refuses"));
    const QStringList noms = dossier.entryList(QDir::Files);
    // With an empty or missing folder the loop below would run zero times and the test would pass
    // without checking anything.
    ASSERT_GE(noms.size(), 6);
    // The cause and the text are compared together. Another failure with the same cause, met later
    // in the parsing, would have another text and so be noticed.
    const ErreurDImage refus{Cause::formatIllisible, u"not an image of a type read here"_s};
    for (const QString& nom : noms) {
        SCOPED_TRACE(nom.toStdString());
        const QString chemin = dossier.filePath(nom);
        // The same file is tried by path, as bytes, through the resolution reader, through LibRaw
        // and as a stored preview: the check must stand before each of these ways in, not just the
        // first.
        const auto parLeChemin = SourceDImage::ouvrir(chemin);
        ASSERT_FALSE(parLeChemin);
        EXPECT_EQ(parLeChemin.echec(), refus);
        const auto parLesOctets = SourceDImage::depuisOctets(lireLeFichier(chemin));
        ASSERT_FALSE(parLesOctets);
        EXPECT_EQ(parLesOctets.echec(), refus);
        EXPECT_EQ(lireLaResolution(chemin).erreur, refus.description);
        const auto parLibRaw = lireUnRAWParLibRaw(chemin);
        ASSERT_FALSE(parLibRaw);
        EXPECT_EQ(parLibRaw.echec(), refus);
        EXPECT_FALSE(imageReduite(chemin, 64, OrigineDeLImage::apercuStocke, false));
    }
}

TEST(AnImageSource, readsACanonCR3)
{
    const QByteArray cr3 = petitCR3();
    // exiftool, as an independent reader, finds the camera in the crafted file.
    ASSERT_EQ(ImagesDeTest::lireAvecExiftool(cr3, u"cr3"_s, u"EXIF:Model"_s), u"Canon EOS R6"_s);
    const auto source = SourceDImage::depuisOctets(cr3);
    ASSERT_TRUE(source) << source.echec().description.toStdString();
    EXPECT_EQ(source->type(), u"public.camera-raw-image"_s);
    const ProprietesDImage& p = source->proprietes();
    EXPECT_EQ(p.pixelWidth, 6000);
    EXPECT_EQ(p.pixelHeight, 4000);
    // The crafted file stores this 6 as a signed 32-bit number, where EXIF prescribes an unsigned
    // 16-bit one.
    EXPECT_EQ(p.orientation, 6);
    ASSERT_TRUE(p.tiff && p.exif);
    EXPECT_EQ(p.tiff->make, u"Canon"_s);
    EXPECT_EQ(p.tiff->model, u"Canon EOS R6"_s);
    EXPECT_EQ(p.exif->dateTimeOriginal, u"2023:06:01 12:34:56"_s);
    // An exact comparison holds here: 28 divided by 10 in double precision rounds to the same
    // value as the literal 2.8.
    EXPECT_EQ(p.exif->fNumber, 2.8);
    EXPECT_EQ(p.exif->isoSpeedRatings, QList<int>{400});
}

TEST(AnImageSource, readsTheOrientationInEveryIntegerTypeAndMakeAndModelWithoutTheirPadding)
{
    const QByteArray jpeg = ImagesDeTest::image(u"jpg"_s, {u"-Make=JVC       "_s, u"-Model=CASIO COMPUTER CO.,LTD "_s});
    // Shows that the padding really is in the file: "JVC", seven spaces and the closing zero, 11
    // bytes. Had exiftool trimmed it, the checks below would prove nothing.
    ASSERT_TRUE(jpeg.contains(QByteArray("JVC       \0", 11)));
    for (const QString& type : {u"Short"_s, u"Long"_s, u"SShort"_s, u"SLong"_s}) {
        SCOPED_TRACE(type.toStdString());
        // The exiv2 command rewrites the orientation with the type given before the value, for
        // example "SLong 6", while the value stays the same.
        const QByteArray oriente = ImagesDeTest::apresCommande(
            jpeg, u"jpg"_s, u"exiv2"_s, {u"-M"_s, u"set Exif.Image.Orientation "_s + type + u" 6"_s});
        const auto source = SourceDImage::depuisOctets(oriente);
        ASSERT_TRUE(source);
        EXPECT_EQ(source->proprietes().orientation, 6);
        ASSERT_TRUE(source->proprietes().tiff);
        EXPECT_EQ(source->proprietes().tiff->make, u"JVC"_s);
        // Only the padding at the end goes; the spaces inside the name stay.
        EXPECT_EQ(source->proprietes().tiff->model, u"CASIO COMPUTER CO.,LTD"_s);
    }
}

} // namespace
