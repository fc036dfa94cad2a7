// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Disque/CacheDesResolutions.h"

#include "support/MagasinDeTest.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A small JPEG whose JFIF header gives `pointsParMetre`; with 0 the header gives only the 1:1
// aspect ratio (Qt always writes a density: the header is patched).
QByteArray jpeg(int pointsParMetre)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    if (pointsParMetre > 0) {
        image.setDotsPerMeterX(pointsParMetre);
        image.setDotsPerMeterY(pointsParMetre);
    }
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&tampon, "JPEG"));
    // The JFIF segment must sit right after the start marker, its name at byte 6, for the fixed
    // offsets of the patch below to be right.
    EXPECT_EQ(octets.mid(6, 5), QByteArray("JFIF\0", 5));
    // Byte 13 holds the density unit, bytes 14 to 17 the horizontal and vertical densities. Unit 0
    // with 1 and 1 states a ratio and no resolution. The explicit length is needed because the
    // literal contains zero bytes.
    if (pointsParMetre == 0)
        octets.replace(13, 5, QByteArray("\0\0\1\0\1", 5));
    return octets;
}

// Sets metadata with the independent exiv2 command ("Exif.Image.XResolution Rational 599/2"...).
void exiv2(const QString& chemin, const QStringList& reglages)
{
    // Each setting becomes its own -M "set ..." pair; the modify action and the file come last.
    QStringList arguments;
    for (const QString& reglage : reglages)
        arguments << QStringLiteral("-M") << QStringLiteral("set ") + reglage;
    arguments << QStringLiteral("mo") << chemin;
    QProcess commande;
    commande.start(QStringLiteral("exiv2"), arguments);
    ASSERT_TRUE(commande.waitForFinished(20000));
    ASSERT_EQ(commande.exitCode(), 0) << commande.readAllStandardError().toStdString();
}

void fixerLaDateDeModification(const QString& chemin, qint64 secondes)
{
    // Qt changes the time of a file only while it is open. ReadWrite keeps the content, where
    // WriteOnly alone would empty it.
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        fichier.setFileTime(QDateTime::fromSecsSinceEpoch(secondes, Qt::UTC), QFileDevice::FileModificationTime));
}

// Empties the cache before each test, so that an answer remembered by an earlier one cannot stand
// in for a read of the file.
struct APhotoFolder : ::testing::Test {
    QTemporaryDir dossier;
    QString chemin(const QString& nom) const { return dossier.path() + QLatin1Char('/') + nom; }
    void SetUp() override { CacheDesResolutions::vider(); }
};

} // namespace

TEST_F(APhotoFolder, readsTheHorizontalResolutionRoundedHalvesAwayFromZero)
{
    // In Exif, unit 2 is the inch, 3 the centimetre, and 1 means that there is no absolute unit.
    const QString pouce = QStringLiteral("Exif.Image.ResolutionUnit Short 2");
    struct Cas {
        const char* nom;
        int pointsParMetre;
        QStringList reglages;
        std::optional<int> attendu;
    };
    // Expected values are in dots per inch, rounded: 599/2 = 299.5 gives 300, 118 per centimetre ×
    // 2.54 = 299.72 gives 300, and 11811 per metre × 0.0254 = 299.9994 gives 300. A zero value, a
    // zero denominator, unit 1 or a vertical resolution alone gives no answer. In the last case
    // JFIF says about 72 and Exif 350: Exif wins.
    const Cas cas[] = {
        {"exif-72.jpg", 0, {QStringLiteral("Exif.Image.XResolution Rational 72/1"), pouce}, 72},
        {"exif-299.5.jpg", 0, {QStringLiteral("Exif.Image.XResolution Rational 599/2"), pouce}, 300},
        {"without.jpg", 0, {}, std::nullopt},
        {"exif-zero.jpg", 0, {QStringLiteral("Exif.Image.XResolution Rational 0/1"), pouce}, std::nullopt},
        {"exif-zero-denominator.jpg", 0, {QStringLiteral("Exif.Image.XResolution Rational 72/0")}, std::nullopt},
        {"exif-centimetres.jpg", 0,
            {QStringLiteral("Exif.Image.XResolution Rational 118/1"),
                QStringLiteral("Exif.Image.ResolutionUnit Short 3")},
            300},
        {"exif-no-unit.jpg", 0,
            {QStringLiteral("Exif.Image.XResolution Rational 72/1"),
                QStringLiteral("Exif.Image.ResolutionUnit Short 1")},
            std::nullopt},
        {"exif-only-vertical.jpg", 0, {QStringLiteral("Exif.Image.YResolution Rational 72/1")}, std::nullopt},
        {"xmp-240.jpg", 0, {QStringLiteral("Xmp.tiff.XResolution 240/1")}, 240},
        {"jfif-300.jpg", 11811, {}, 300},
        {"exif-over-jfif.jpg", 2835, {QStringLiteral("Exif.Image.XResolution Rational 350/1"), pouce}, 350},
    };
    for (const auto& c : cas) {
        const QString fichier = chemin(QLatin1String(c.nom));
        ecrireLeFichier(fichier, jpeg(c.pointsParMetre));
        if (!c.reglages.isEmpty())
            exiv2(fichier, c.reglages);
        EXPECT_EQ(resolutionDuFichier(fichier), c.attendu) << c.nom;
    }
}

TEST_F(APhotoFolder, givesNoResolutionForAMissingFileOrOneThatIsNoImage)
{
    ecrireLeFichier(chemin(QStringLiteral("notes.jpg")), "these are notes, not a photo");
    // The first 30 bytes still hold the whole JFIF header with its density, but a resolution is
    // not taken from a file cut off there.
    ecrireLeFichier(chemin(QStringLiteral("truncated.jpg")), jpeg(2835).left(30));
    EXPECT_EQ(resolutionDuFichier(chemin(QStringLiteral("notes.jpg"))), std::nullopt);
    EXPECT_EQ(resolutionDuFichier(chemin(QStringLiteral("truncated.jpg"))), std::nullopt);
    EXPECT_EQ(resolutionDuFichier(chemin(QStringLiteral("absent.jpg"))), std::nullopt);
    // The key is the path, a bar and the modification time, which is 0 for a file that does not
    // exist.
    EXPECT_EQ(CacheDesResolutions::cleDuFichier(chemin(QStringLiteral("absent.jpg"))),
        chemin(QStringLiteral("absent.jpg|0")));
}

TEST_F(APhotoFolder, readsAFileOncePerModificationTime)
{
    const QString fichier = chemin(QStringLiteral("IMG_0001.jpg"));
    ecrireLeFichier(fichier, jpeg(0));
    fixerLaDateDeModification(fichier, 1'700'000'000);
    // The absence of a resolution is remembered too, as the next step shows.
    EXPECT_EQ(resolutionDuFichier(fichier), std::nullopt);

    // New bytes with the same modification time: the answer comes from memory.
    exiv2(fichier, {QStringLiteral("Exif.Image.XResolution Rational 72/1")});
    // exiv2 has just rewritten the file and so changed its time; the former time must be put back
    // for the key to stay the same.
    fixerLaDateDeModification(fichier, 1'700'000'000);
    EXPECT_EQ(resolutionDuFichier(fichier), std::nullopt);

    // Rewritten: read anew, then remembered under the new time.
    fixerLaDateDeModification(fichier, 1'700'000'100);
    // No ResolutionUnit was set here, and the value is taken as dots per inch.
    EXPECT_EQ(resolutionDuFichier(fichier), 72);
    exiv2(fichier, {QStringLiteral("Exif.Image.XResolution Rational 300/1")});
    fixerLaDateDeModification(fichier, 1'700'000'100);
    EXPECT_EQ(resolutionDuFichier(fichier), 72);
    // Same bytes as in the previous step: the new time alone makes the file be read again, and 300
    // replaces the remembered 72.
    fixerLaDateDeModification(fichier, 1'700'000'200);
    EXPECT_EQ(resolutionDuFichier(fichier), 300);
}
