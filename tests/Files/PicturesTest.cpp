// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/AtelierDImages.h"

#include "Files/ImageFileService.h"
#include "support/ImagesDeTest.h"
#include "support/OctetsLus.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace IFS = ImageFileService;

namespace {

// Checks the pictures that IFS::thumbnail and IFS::jpegForUpload make from real files built in an
// AtelierDImages. The generated images are red on the left and blue on the right, while a stored
// EXIF thumbnail is plain green, so a few sampled pixels tell both which picture was decoded and
// which way up it is. Tests build a file, ask for a picture within an edge length, then check its
// size and colours; files that cannot be decoded must give an empty result.
enum class Couleur { rouge, bleu, vert, autre };

// The limits are wide because JPEG compression shifts colours. A blend at the border of red and
// blue, such as (128, 0, 128), is neither strong nor weak and gives autre.
Couleur couleur(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    const auto fort = [](int v) { return v > 180; };
    const auto faible = [](int v) { return v < 80; };
    if (fort(c.red()) && faible(c.green()) && faible(c.blue()))
        return Couleur::rouge;
    if (faible(c.red()) && faible(c.green()) && fort(c.blue()))
        return Couleur::bleu;
    // The named colour green is (0, 128, 0), which fort would refuse at 180, hence the lower limit
    // of 100.
    if (faible(c.red()) && c.green() > 100 && faible(c.blue()))
        return Couleur::vert;
    return Couleur::autre;
}

class Pictures : public ::testing::Test {
protected:
    // A JPEG of that size whose EXIF thumbnail is a plain green picture of the thumbnail's size.
    QString avecVignette(const QString& nom, QSize taille, QSize vignette, const QStringList& etiquettes = {})
    {
        // The thumbnail must be on disk before the image is made, because the ThumbnailImage
        // option names a file whose bytes exiftool takes as the value.
        const QString apercu = atelier.chemin(nom + u".vignette.jpg"_s);
        ImagesDeTest::lancer(u"convert"_s,
            {u"-size"_s, QString::number(vignette.width()) + u'x' + QString::number(vignette.height()), u"xc:green"_s,
                apercu});
        return atelier.image(
            nom, taille.width(), taille.height(), QStringList{u"-ThumbnailImage<="_s + apercu} << etiquettes);
    }

    AtelierDImages atelier;
};

TEST_F(Pictures, useTheStoredThumbnailOnlyWhenItIsCloseToTheSizeAsked)
{
    const QString petite = avecVignette(u"petite.jpg"_s, {6000, 4000}, {160, 120});
    // Without a stored thumbnail in the file, the red and blue found below would not show that it
    // was passed over.
    ASSERT_EQ(atelier.exiftool(petite, u"ThumbnailImage"_s).isEmpty(), false);
    const auto image = IFS::thumbnail(petite, 640);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 640);
    // 4000 × 640 / 6000 is 426.67, so rounding and truncation are both accepted.
    EXPECT_TRUE(image->height() == 427 || image->height() == 426) << image->height();
    EXPECT_EQ(couleur(*image, 10, 200), Couleur::rouge);
    EXPECT_EQ(couleur(*image, 630, 200), Couleur::bleu);

    const QString proche = avecVignette(u"proche.jpg"_s, {1200, 800}, {635, 423});
    const auto apercu = IFS::thumbnail(proche, 640);
    ASSERT_TRUE(apercu);
    // The stored 635 by 423 comes back as it is; scaling the full image would have given 640 by
    // 427.
    EXPECT_EQ(apercu->size(), QSize(635, 423));
    EXPECT_EQ(couleur(*apercu, 10, 200), Couleur::vert);
}

TEST_F(Pictures, returnTheWholeSmallImageWithoutEnlargingIt)
{
    const auto image = IFS::thumbnail(atelier.image(u"petite.jpg"_s, 600, 400), 640);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(600, 400));
}

TEST_F(Pictures, areUprightUnderTheFilesOrientation)
{
    // Orientation 6 shows the stored 800 by 400 as 400 by 800, and the 320 bound makes that 160 by
    // 320. The stored thumbnail, 160 at its longest, is too small for this request.
    const QString chemin = avecVignette(u"portrait.jpg"_s, {800, 400}, {160, 80}, {u"-n"_s, u"-Orientation=6"_s});
    const auto vignette = IFS::thumbnail(chemin, 320);
    const auto envoi = IFS::jpegForUpload(chemin, 320, 0.9);
    ASSERT_TRUE(vignette && envoi);
    QImage decodee;
    ASSERT_TRUE(decodee.loadFromData(envoi->octets, "JPEG"));
    for (const QImage& image : {*vignette, decodee}) {
        ASSERT_EQ(image.size(), QSize(160, 320));
        // A quarter turn clockwise puts the left half on top.
        EXPECT_EQ(couleur(image, 80, 10), Couleur::rouge);
        EXPECT_EQ(couleur(image, 80, 310), Couleur::bleu);
    }
    // The stored preview is turned too.
    const auto apercu = IFS::thumbnail(chemin, 160);
    ASSERT_TRUE(apercu);
    // At 160 the stored 160 by 80 thumbnail is large enough, and the green below shows that it was
    // the one used.
    EXPECT_EQ(apercu->size(), QSize(80, 160));
    EXPECT_EQ(couleur(*apercu, 40, 80), Couleur::vert);
}

TEST_F(Pictures, forUploadComeFromTheFullImageWithinTheEdgeBound)
{
    const QString chemin = avecVignette(u"grande.jpg"_s, {6000, 4000}, {160, 120});
    const auto envoi = IFS::jpegForUpload(chemin, 1092, 0.5);
    ASSERT_TRUE(envoi);
    EXPECT_EQ(envoi->typeMedia, u"image/jpeg"_s);
    // Written to disk so that exiftool measures the JPEG independently of the service: 4000 × 1092
    // / 6000 is exactly 728.
    const QString fichier = atelier.fichier(u"envoi.jpg"_s, envoi->octets);
    EXPECT_EQ(atelier.exiftool(fichier, u"ImageWidth"_s), u"1092"_s);
    EXPECT_EQ(atelier.exiftool(fichier, u"ImageHeight"_s), u"728"_s);
    const auto meilleure = IFS::jpegForUpload(chemin, 1092, 0.95);
    ASSERT_TRUE(meilleure);
    EXPECT_GT(meilleure->octets.size(), envoi->octets.size());
}

TEST_F(Pictures, ofHEIFAndPhotoshopFilesAreDecoded)
{
    for (const QString& nom : {u"photo.heic"_s, u"photo.psd"_s, u"photo.tif"_s}) {
        SCOPED_TRACE(nom.toStdString());
        const QString chemin = atelier.image(nom, 64, 48);
        const auto vignette = IFS::thumbnail(chemin, 32);
        ASSERT_TRUE(vignette);
        EXPECT_EQ(vignette->size(), QSize(32, 24));
        EXPECT_EQ(couleur(*vignette, 4, 12), Couleur::rouge);
        EXPECT_EQ(couleur(*vignette, 28, 12), Couleur::bleu);
        const auto envoi = IFS::jpegForUpload(chemin, 512, 0.5);
        ASSERT_TRUE(envoi);
        EXPECT_EQ(QImage::fromData(envoi->octets).size(), QSize(64, 48));
    }
}

TEST_F(Pictures, areNoneForAFileThatIsNoImage)
{
    const QString chemin = atelier.fichier(u"faux.jpg"_s, "pas une image");
    EXPECT_FALSE(IFS::thumbnail(chemin, 640));
    EXPECT_FALSE(IFS::jpegForUpload(chemin, 640, 0.8));
    EXPECT_FALSE(IFS::thumbnail(atelier.chemin(u"absente.jpg"_s), 640));
    EXPECT_FALSE(IFS::jpegData(QImage(), 0.8));
    EXPECT_FALSE(IFS::thumbnail(atelier.fichier(u"faux.psd"_s, "8BPS\0\1tronque"), 640));
}

// A file whose whole image fails to decode after the reader has read it all (a Photoshop file
// whose layers are garbage) is read once: the whole image was already the fallback of the stored
// preview, and a second decode would read it all again to fail the same way.
TEST_F(Pictures, ofAFileWhoseDecodeFailsAreLookedForOnce)
{
    // The length is given because the signature holds a zero byte, at which a plain C string would
    // end.
    QByteArray octets("8BPS\0\1", 6);
    octets.append(QByteArray(24 * 1024 * 1024, '\x5a'));
    const QString chemin = atelier.fichier(u"abime.psd"_s, octets);
    const qint64 avant = octetsLus();
    ASSERT_GE(avant, 0) << "no read count for this process";
    EXPECT_FALSE(IFS::thumbnail(chemin, 640));
    const qint64 lus = octetsLus() - avant;
    EXPECT_GE(lus, octets.size()) << "the file was not read";
    // One reading is about 24 MiB and two would be 48, so the limit of 36 MiB allows for small
    // extra reads but not for a second decode.
    EXPECT_LT(lus, octets.size() + octets.size() / 2) << "the file was read " << double(lus) / octets.size() << " times";
}

} // namespace
