// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Image/ExamenAvantDecodage.h"

#include "support/CheminsDesTests.h"
#include "support/ImagesDeTest.h"
#include "support/OctetsLus.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using ExamenAvantDecodage::Verdict;

namespace ExamenAvantDecodage {
// How a verdict shows in a failed expectation.
void PrintTo(Verdict v, std::ostream* sortie)
{
    const char* noms[] = {"lisible", "tropGrand", "sansImage", "illisible"};
    *sortie << noms[int(v)];
}
} // namespace ExamenAvantDecodage

namespace {

const QByteArray debutDImage("\xff\xd8", 2);
const QByteArray finDImage("\xff\xd9", 2);

// A marker segment of `corps` bytes after its length.
QByteArray segment(quint8 code, int corps, char octet = ' ')
{
    QByteArray s;
    s.append(char(0xFF)).append(char(code)).append(char((corps + 2) >> 8)).append(char((corps + 2) & 0xFF));
    return s.append(QByteArray(corps, octet));
}

const QByteArray trameEtScan = segment(0xC0, 15) + segment(0xDA, 10) + QByteArray(64, '\x5a') + finDImage;

struct UnFichier : ::testing::Test {
    QTemporaryDir dossier;
    QString ecrire(const QString& nom, const QByteArray& octets) const
    {
        QFile f(dossier.filePath(nom));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(octets), octets.size());
        return f.fileName();
    }
    // A file of `taille` bytes whose first ones are `debut` and the rest a hole.
    QString creux(const QString& nom, const QByteArray& debut, qint64 taille) const
    {
        QFile f(ecrire(nom, debut));
        EXPECT_TRUE(f.resize(taille));
        return f.fileName();
    }
};

} // namespace

// The walk goes as far as the frame whatever the number of segments before it and the fill bytes
// before a marker, within the bytes it allows; truncated or hostile lengths are refused, and a
// JPEG that ends before any frame is told apart: its metadata may be read. Each file is judged on
// the heads of its segments: a few kilobytes each, never a segment's body.
TEST_F(UnFichier, jpegIsJudgedOnItsSegmentsUpToItsFrame)
{
    const struct {
        const char* cas;
        QByteArray octets;
        Verdict attendu;
    } cas[] = {
        {"a plain JPEG", debutDImage + segment(0xE0, 14) + segment(0xDB, 65) + trameEtScan, Verdict::lisible},
        {"1000 short segments", debutDImage + segment(0xE1, 6).repeated(1000) + trameEtScan, Verdict::lisible},
        {"300 ICC pieces of 64 KiB", debutDImage + segment(0xE2, 65533).repeated(300) + trameEtScan, Verdict::lisible},
        {"20 fill bytes before a marker", debutDImage + segment(0xE0, 14) + QByteArray(20, '\xff') + trameEtScan,
            Verdict::lisible},
        {"5000 fill bytes before the frame", debutDImage + QByteArray(5000, '\xff') + trameEtScan, Verdict::lisible},
        {"a restart marker alone", debutDImage + "\xff\xd0" + trameEtScan, Verdict::lisible},
        {"metadata ended before any frame", debutDImage + segment(0xED, 200) + segment(0xFE, 50) + finDImage,
            Verdict::sansImage},
        {"not a JPEG", QByteArray("8BPS\0\1", 6) + QByteArray(100, '\0'), Verdict::lisible},
        {"a segment longer than the file", debutDImage + QByteArray("\xff\xe1\x03\xe8", 4) + QByteArray(10, ' '),
            Verdict::illisible},
        {"a segment ending with the file", debutDImage + segment(0xE0, 14), Verdict::illisible},
        {"a length below 2", debutDImage + QByteArray("\xff\xe1\x00\x01", 4) + trameEtScan, Verdict::illisible},
        {"a length of 0xFFFF into zeros", debutDImage + QByteArray("\xff\xe1\xff\xff", 4) + QByteArray(70000, '\0'),
            Verdict::illisible},
        {"segments leading into zeros", debutDImage + segment(0xE0, 14) + QByteArray(4096, '\0'), Verdict::illisible},
        {"fill bytes to the end", debutDImage + QByteArray(10000, '\xff'), Verdict::illisible},
        {"a second start of image", debutDImage + debutDImage + trameEtScan, Verdict::illisible},
        {"a marker 0x00", debutDImage + QByteArray("\xff\x00", 2) + trameEtScan, Verdict::illisible},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        const QString chemin = ecrire(u"cas.jpg"_s, c.octets);
        const qint64 avant = octetsLus();
        ASSERT_GE(avant, 0) << "no read count for this process";
        EXPECT_EQ(ExamenAvantDecodage::examiner(chemin), c.attendu);
        EXPECT_LT(octetsLus() - avant, 2 << 20) << "of a file of " << c.octets.size() << " bytes";
    }
}

// A frame that begins past the bytes the walk allows is not reached, and what lies between is not
// read: a source of 200 MB made of 64 KiB segments, never held in memory.
TEST(LExamenDUnJPEG, stopsAtItsByteBoundReadingOnlyTheHeadsOfSegments)
{
    constexpr qint64 pas = 2 + 0xFFFF;
    constexpr qint64 taille = qint64(200) << 20;
    for (const qint64 segmentDeLaTrame : {qint64(1000), qint64(1100)}) {
        SCOPED_TRACE(segmentDeLaTrame);
        qint64 demandes = 0;
        const auto octet = [&](qint64 p) -> char {
            if (p < 2)
                return debutDImage.at(p);
            const qint64 dans = (p - 2) % pas;
            const bool trame = (p - 2) / pas == segmentDeLaTrame;
            return dans == 0 ? char(0xFF) : dans == 1 ? char(trame ? 0xC0 : 0xE2) : dans < 4 ? char(0xFF) : ' ';
        };
        const ExamenAvantDecodage::Lecture lire = [&](qint64 position, qint64 longueur) {
            QByteArray octets;
            for (qint64 p = position; p < std::min(position + longueur, taille); ++p)
                octets.append(octet(p));
            demandes += octets.size();
            return octets;
        };
        const bool avantLaBorne = 2 + segmentDeLaTrame * pas < ExamenAvantDecodage::octetsAvantLImage;
        EXPECT_EQ(ExamenAvantDecodage::examinerUnJPEG(lire, taille), avantLaBorne ? Verdict::lisible : Verdict::illisible);
        EXPECT_LT(demandes, 8 << 20);
    }
}

// A file that is mostly holes (a download preallocated and never filled) is refused before any
// reader runs, even when its first bytes are a photo's (cut before its end), without reading its
// holes; a photo with a hole smaller than its data is read as usual, and so is an uncompressed
// image whose zeros a file system keeps as holes.
TEST_F(UnFichier, thatIsMostlyHolesIsRefusedWithoutReadingIt)
{
    const QByteArray photo = ImagesDeTest::image(u"jpg"_s);
    ASSERT_TRUE(photo.startsWith(debutDImage));
    const QString tete = creux(u"tete.jpg"_s, photo.chopped(2), qint64(600) << 20);
    const QString entiere = ecrire(u"entiere.jpg"_s, photo + QByteArray(1 << 20, '\x5a'));
    {
        QFile f(entiere);
        ASSERT_TRUE(f.resize(f.size() + (256 << 10)));
    }
    const qint64 avant = octetsLus();
    ASSERT_GE(avant, 0) << "no read count for this process";
    EXPECT_EQ(ExamenAvantDecodage::examiner(tete), Verdict::illisible);
    EXPECT_LT(octetsLus() - avant, 1 << 20);
    EXPECT_EQ(ExamenAvantDecodage::examiner(entiere), Verdict::lisible);
    // A black uncompressed TIFF: its header, then zeros kept as a hole.
    EXPECT_EQ(ExamenAvantDecodage::examiner(creux(u"noire.tif"_s, QByteArray("II*\0\x08\0\0\0", 8), qint64(64) << 20)),
        Verdict::lisible);
    EXPECT_EQ(ExamenAvantDecodage::examiner(creux(u"enorme.jpg"_s, photo, qint64(2) << 30)),
        Verdict::tropGrand);
}

// Exiv2's table.jpg: metadata and a comment, then the end of image, without a frame.
TEST(LExamenDUnJPEG, tellsAJPEGOfMetadataWithoutImage)
{
    const QString chemin = QString::fromUtf8(CheminsDesTests::fixtures()) + u"/exiv2/table.jpg"_s;
    EXPECT_EQ(ExamenAvantDecodage::examiner(chemin), Verdict::sansImage);
}
