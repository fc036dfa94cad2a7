// SPDX-License-Identifier: GPL-3.0-or-later
// The JPEG road that rewrites a file's header alone: the same bytes as the whole-file road, an
// original untouched until the rename, and a header reader that takes only plain layouts.
#include "Metadata/DossiersDEcritureOublies.h"
#include "Metadata/MetadataWriter.h"
#include "Metadata/MetadataWriterInterne.h"

#include "Models/Records/Photo.h"
#include "Models/Reglages/JeuDeChamps.h"
#include "SidecarsDeTest.h"
#include "platform/FileSystem/RemplacementDeFichier.h"
#include "platform/Image/EnteteJPEG.h"
#include "support/ImagesDeTest.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using MetadataWriter::WriteResult;
using SidecarsDeTest::ecrire;
using SidecarsDeTest::lire;

namespace {

// Writes the same described photo by two routes, writeInPlace and commencerSurPlace with its last
// argument true, and compares the files. Since commencerSurPlace prepares a write and achever
// completes it, a test can stop between them and look at the folder as a crash would leave it. The
// EnteteJPEG tests use headers assembled by hand, passed directly or read through a descriptor.
// Write tests use folders of their own, so a remaining temporary file is easy to find.
const ReglesDeTexte sansRegle{false, {}, false};

// Fills a title, texts in two languages, keywords, an accented city and a release, so that a write
// touches several kinds of fields. Each call gives a new record that knows nothing of an earlier
// write.
std::unique_ptr<Photo> photoDecrite(const QString& chemin, const QString& titre)
{
    auto photo = std::make_unique<Photo>(u"photo.jpg"_s, chemin, u"jpg"_s);
    photo->enregistrerFiche({titre, u"Boats in the harbour"_s, {u"boat"_s, u"sea"_s}}, MetadataLanguage::anglais);
    photo->enregistrerFiche({{}, u"Bateaux au port"_s, {u"bateau"_s}}, MetadataLanguage::francais);
    photo->setCity(u"Besançon"_s);
    photo->setModelRelease(true);
    return photo;
}

// Gives no value both when the file cannot be opened and when the reader refuses it. The
// descriptor is closed here in either case after reading.
std::optional<QByteArray> entete(const QString& chemin)
{
    const int descripteur = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_CLOEXEC);
    if (descripteur < 0)
        return std::nullopt;
    auto lu = EnteteJPEG::lire(descripteur);
    ::close(descripteur);
    return lu;
}

// The names begin with a dot, so QDir lists them only with the Hidden flag. Both files and folders
// are matched.
QStringList ecritures(const QString& dossier)
{
    return QDir(dossier).entryList({u".pictavo-ecriture-*"_s}, QDir::AllEntries | QDir::Hidden);
}

} // namespace

TEST(UneEcritureParLEntete, makesTheSameBytesAsTheWholeFileRoadOnFreshFilesAndOnRewrites)
{
    const QByteArray riche = ImagesDeTest::image(u"jpg"_s,
        {u"-XMP-dc:Description-it=Barche nel porto"_s, u"-IPTC:Caption-Abstract=Ancienne"_s,
            u"-Photoshop:URL=http://example.org/ressource"_s, u"-EXIF:Make=Fabricant"_s});
    // The last case adds bytes after an image that is already complete; they must survive on both
    // roads.
    const struct {
        const char* nom;
        QByteArray octets;
    } cas[]{
        {"bare", ImagesDeTest::image(u"jpg"_s)},
        {"EXIF, IPTC, XMP and Photoshop resources", riche},
        {"data after the end of image", riche + QByteArray("\xFF\xD9trailer of another program", 28)},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        QTemporaryDir parEntete;
        QTemporaryDir entier;
        const QString a = ecrire(parEntete, c.octets, u"photo.jpg"_s);
        const QString b = ecrire(entier, c.octets, u"photo.jpg"_s);
        // If the reader refused this file, the comparison below would no longer exercise the
        // header road.
        ASSERT_TRUE(entete(a)); // the road under test is taken
        // The first title is written to a fresh file, the second over the result of the first.
        for (const QString& titre : {u"Harbour at dusk"_s, u"Harbour at dawn"_s}) {
            auto photoA = photoDecrite(a, titre);
            auto photoB = photoDecrite(b, titre);
            ASSERT_EQ(
                MetadataWriter::writeInPlace(*photoA, a, sansRegle, JeuDeChamps::parDefaut()), WriteResult::ecrit());
            // The final true asks for the whole-file road; without it this file would qualify for
            // the header road.
            auto enCours
                = MetadataWriter::Interne::commencerSurPlace(*photoB, b, sansRegle, JeuDeChamps::parDefaut(), {}, true);
            ASSERT_TRUE(enCours.remplacement);
            ASSERT_EQ(MetadataWriter::Interne::achever(*enCours.remplacement), WriteResult::ecrit());
            EXPECT_EQ(lire(a), lire(b));
            // Equal files could both be wrong, so the title is also read back by an outside tool.
            EXPECT_EQ(ImagesDeTest::lireAvecExiftool(lire(a), u"jpg"_s, u"XMP-dc:Title"_s), titre);
            EXPECT_TRUE(ecritures(parEntete.path()).isEmpty());
        }
    }
}

TEST(UneEcritureParLEntete, leavesTheOriginalUntilItsRenameAndAnInterruptedOneIsSweptAtTheNextStart)
{
    QTemporaryDir dossier;
    const QByteArray original = ImagesDeTest::image(u"jpg"_s, {u"-XMP-dc:Title=Ancien"_s});
    const QString chemin = ecrire(dossier, original, u"photo.jpg"_s);
    auto photo = photoDecrite(chemin, u"Harbour at dusk"_s);
    auto enCours = MetadataWriter::Interne::commencerSurPlace(*photo, chemin, sansRegle, JeuDeChamps::parDefaut());
    ASSERT_TRUE(enCours.remplacement);

    // Stopped here (a crash): the original as it was, and the new file begun beside it.
    EXPECT_EQ(lire(chemin), original);
    const QStringList restes = ecritures(dossier.path());
    ASSERT_EQ(restes.size(), 1);
    // The new file is already complete and readable before it takes the original's name.
    EXPECT_EQ(ImagesDeTest::lireAvecExiftool(lire(dossier.filePath(restes.first())), u"jpg"_s, u"XMP-dc:Title"_s),
        u"Harbour at dusk"_s);
    // The sweep removes what is older than the given start. A start 5 seconds ahead makes the file
    // just written count as left by an earlier run.
    EXPECT_EQ(DossiersDEcritureOublies::balayer({dossier.path()}, QDateTime::currentDateTimeUtc().addSecs(5)), 1);
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{u"photo.jpg"_s});
    EXPECT_EQ(lire(chemin), original);
}

TEST(UnEnteteJPEG, isTakenOnlyWholeAndOfAPlainLayout)
{
    // SOI, an APP0 of 4 bytes of payload, a frame header of 300 x 200, a start of scan.
    const QByteArray app0("\xFF\xE0\x00\x06JFIF", 8);
    // The length 0x000B is 11: 2 for itself, 1 for the precision, 4 for the dimensions, 1 for the
    // count and 3 for one component. The height 0x00C8 (200) comes before the width 0x012C (300).
    const QByteArray trame("\xFF\xC0\x00\x0B\x08\x00\xC8\x01\x2C\x01\x01\x11\x00", 13);
    const QByteArray scan("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);
    const QByteArray soi("\xFF\xD8", 2);
    // Scan data with a stuffed FF 00, then the end of image; none of it belongs to the header.
    const QByteArray donnees("\x12\x34\xFF\x00\x56\xFF\xD9", 7);
    const QByteArray plat = soi + app0 + trame + scan;
    EXPECT_EQ(EnteteJPEG::tailleEnPixels(plat), (std::pair<qint64, qint64>{300, 200}));
    // The header ends with the scan header: 2 + 8 + 13 + 10 gives 33 bytes.
    EXPECT_EQ(EnteteJPEG::longueur(plat + donnees), plat.size());

    // Each entry breaks one rule of the layout accepted above. Lengths are passed explicitly
    // because the literals contain zero bytes, which would otherwise end them.
    const struct {
        const char* nom;
        QByteArray octets;
    } refuses[]{
        {"no start of image", app0 + trame + scan + donnees},
        {"fill bytes between segments", soi + app0 + QByteArray("\xFF", 1) + trame + scan + donnees},
        {"a marker without a length", soi + app0 + QByteArray("\xFF\xD0", 2) + trame + scan + donnees},
        {"an end of image before the scan", soi + app0 + QByteArray("\xFF\xD9", 2) + trame + scan},
        {"a length below 2", soi + QByteArray("\xFF\xE0\x00\x01", 4) + trame + scan + donnees},
        {"a segment past the end", soi + QByteArray("\xFF\xE0\x7F\xFF", 4) + trame + scan},
        {"a scan header past the end", soi + app0 + trame + scan.first(6)},
        {"a frame header too short", soi + app0 + QByteArray("\xFF\xC0\x00\x05\x08\x00\xC8", 7) + scan + donnees},
    };
    for (const auto& c : refuses) {
        SCOPED_TRACE(c.nom);
        EXPECT_FALSE(EnteteJPEG::longueur(c.octets));
        QTemporaryDir dossier;
        // The same bytes must also be refused when they are read from a file.
        EXPECT_FALSE(entete(ecrire(dossier, c.octets, u"photo.jpg"_s)));
    }
    // A header with bytes after it is no header whole.
    EXPECT_FALSE(EnteteJPEG::tailleEnPixels(plat + donnees));
    // Read from a file, it stops at the scan's end, also past the first read.
    QTemporaryDir dossier;
    // A segment of the greatest length, 0xFFFF, holds 0xFFFD bytes of payload. It pushes the frame
    // header beyond 64 KiB, so the reader has to go on after a partial header.
    const QByteArray grand = soi + QByteArray("\xFF\xE1\xFF\xFF", 4) + QByteArray(0xFFFD, 'x') + app0 + trame + scan;
    EXPECT_EQ(entete(ecrire(dossier, grand + donnees, u"grand.jpg"_s)), grand);
}

// Only a sequential frame whose first scan codes all its components has no segment after that scan:
// any other leaves segments between its scans to look at.
TEST(UnEnteteJPEG, tellsAnImageCodedInOneScan)
{
    const QByteArray soi("\xFF\xD8", 2);
    // The length is 8 plus 3 for each component, 17 for three. Component numbers start at 1 and
    // match those in the scan header.
    const auto trame = [](char marqueur, int composantes) -> QByteArray {
        QByteArray octets = QByteArray("\xFF", 1) + marqueur + char(0) + char(8 + 3 * composantes)
            + QByteArray("\x08\x00\xC8\x01\x2C", 5) + char(composantes);
        for (int i = 1; i <= composantes; ++i)
            octets += QByteArray(1, char(i)) + "\x11" + QByteArray(1, '\0');
        return octets;
    };
    // The length is 6 plus 2 for each component, 12 for three. The last three bytes cover the full
    // range of coefficients, 0 to 63.
    const auto scan = [](int composantes) -> QByteArray {
        QByteArray octets = QByteArray("\xFF\xDA", 2) + char(0) + char(6 + 2 * composantes) + char(composantes);
        for (int i = 1; i <= composantes; ++i)
            octets += QByteArray(1, char(i)) + QByteArray(1, '\0');
        return octets + QByteArray("\x00\x3F\x00", 3);
    };
    // Markers C0 and C1 pass when the scan names as many components as the frame. C2 and C5 fail
    // whatever the count, and so does a header with a byte left over.
    const struct {
        const char* nom;
        QByteArray entete;
        bool unSeul;
    } cas[]{
        {"baseline, three components in the scan", soi + trame('\xC0', 3) + scan(3), true},
        {"extended sequential, one component", soi + trame('\xC1', 1) + scan(1), true},
        {"baseline, one of three components in the scan", soi + trame('\xC0', 3) + scan(1), false},
        {"progressive", soi + trame('\xC2', 3) + scan(3), false},
        {"hierarchical", soi + trame('\xC5', 1) + scan(1), false},
        {"no frame header", soi + scan(1), false},
        {"bytes after the header", soi + trame('\xC0', 1) + scan(1) + "\x12", false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(EnteteJPEG::unSeulScan(c.entete), c.unSeul);
    }
}
