// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/DemoDuTutoriel.h"
#include "Models/Records/Photo.h"
#include "Models/Vocabulaires/PhotoOrientation.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "support/BibliothequeTemporaire.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <gtest/gtest.h>

namespace {
using namespace Qt::StringLiterals;

// The order matters: entry i is matched with photo i of the demo library, and entry 0 is the one
// landscape picture, so a reordering here breaks the tests that index both lists.
const QStringList noms{
    u"brulage"_s, u"beaumesnil"_s, u"cap-nord"_s, u"icebergs"_s, u"canne-a-sucre"_s, u"castellers"_s, u"sternes"_s};

// Keeps the list's order, so one comparison catches a missing, extra or misplaced photo.
QStringList nomsDesFichiers(const QList<std::shared_ptr<Photo>>& photos)
{
    QStringList liste;
    for (const auto& photo : photos)
        liste.append(photo->fileName());
    return liste;
}

// True only when title, caption, tags and place are empty in both languages. Coordinates are not
// looked at: a photo still to describe may already have them.
bool sansTexte(const Photo& p)
{
    return p.titre().isEmpty() && p.titreFR().isEmpty() && p.captionEN().isEmpty() && p.captionFR().isEmpty()
        && p.tagsEN().isEmpty() && p.tagsFR().isEmpty() && p.city().isEmpty() && p.country().isEmpty();
}

TEST(TheDemoLibrary, holdsTheSevenPhotosInOrderOnceAndInMemory)
{
    DemoDuTutoriel demo;
    const QList<std::shared_ptr<Photo>> photos = demo.photosDeDemo();
    // Stops the test here on a wrong count, since the indexes below go up to 6.
    ASSERT_EQ(photos.size(), 7);
    EXPECT_EQ(nomsDesFichiers(photos),
        (QStringList{u"BRULAGE.jpg"_s, u"BEAUMESNIL.jpg"_s, u"CAP_NORD.jpg"_s, u"ICEBERGS.jpg"_s,
            u"CANNE_A_SUCRE.jpg"_s, u"CASTELLERS.jpg"_s, u"STERNES.jpg"_s}));
    for (qsizetype i = 0; i < photos.size(); ++i) {
        const Photo& photo = *photos.at(i);
        SCOPED_TRACE(photo.fileName().toStdString());
        // The name shown and the name on disk differ: BRULAGE.jpg is read from demo-brulage.jpg.
        EXPECT_EQ(QFileInfo(photo.filePath()).fileName(), u"demo-"_s + noms.at(i) + u".jpg"_s);
        EXPECT_EQ(photo.fileSize(), QFileInfo(photo.filePath()).size());
        // Needed beside the comparison above: QFileInfo gives size 0 for a file that does not
        // exist, so two zeros would agree.
        EXPECT_GT(photo.fileSize(), 0);
        EXPECT_EQ(photo.orientation(), i == 0 ? PhotoOrientation::paysage : PhotoOrientation::portrait);
        EXPECT_EQ(photo.importBatchName(), u"Import du 2026-10-01"_s);
        EXPECT_EQ(photo.pseudonym(), DemoDuTutoriel::createur);
        EXPECT_EQ(photo.fileExtension(), u"jpg"_s);
    }
    // A QDateTime built without a zone is in local time, so the expected hour is the same on every
    // machine.
    EXPECT_EQ(photos.at(0)->dateTaken(), QDateTime(QDate(2024, 2, 18), QTime(17, 12)));
    EXPECT_EQ(photos.at(6)->statusRaw(), u"enAnalyse"_s);
    // Photos 3 and 7 are still to describe; 2 speaks French only, 4 and 6 English only.
    for (int i : {2, 6}) {
        EXPECT_TRUE(sansTexte(*photos.at(i)));
        EXPECT_TRUE(photos.at(i)->latitude().has_value());
    }
    EXPECT_TRUE(photos.at(1)->titre().isEmpty() && photos.at(1)->captionEN().isEmpty());
    EXPECT_FALSE(photos.at(1)->titreFR().isEmpty());
    for (int i : {3, 5}) {
        EXPECT_TRUE(photos.at(i)->titreFR().isEmpty() && photos.at(i)->captionFR().isEmpty());
        EXPECT_FALSE(photos.at(i)->titre().isEmpty());
    }
    EXPECT_TRUE(photos.at(5)->visageIdentifiable());

    // Comparing shared pointers compares addresses, so a second build with equal contents would
    // fail here.
    EXPECT_EQ(demo.photosDeDemo(), photos); // the same objects
    ASSERT_TRUE(demo.conteneur());
    EXPECT_TRUE(demo.conteneur()->configuration().enMemoire());
}

TEST(TheDemoLibrary, leavesOutAMissingPictureAndKeepsTheOrder)
{
    // An empty path is how the finder reports a missing picture; the other names go to the
    // installed resources.
    DemoDuTutoriel demo([](const QString& nom) {
        return nom == u"demo-icebergs.jpg"_s ? QString() : DemoDuTutoriel::ressourceInstallee(nom);
    });
    EXPECT_EQ(nomsDesFichiers(demo.photosDeDemo()),
        (QStringList{u"BRULAGE.jpg"_s, u"BEAUMESNIL.jpg"_s, u"CAP_NORD.jpg"_s, u"CANNE_A_SUCRE.jpg"_s,
            u"CASTELLERS.jpg"_s, u"STERNES.jpg"_s}));
}

TEST(TheDemoLibrary, isBuiltAgainLaterWhenNoPictureWasFound)
{
    bool trouvees = false;
    // The flag is captured by reference, so the same demo sees it change between the two calls. An
    // empty first result must therefore not be kept as the final one.
    DemoDuTutoriel demo(
        [&](const QString& nom) { return trouvees ? DemoDuTutoriel::ressourceInstallee(nom) : QString(); });
    EXPECT_TRUE(demo.photosDeDemo().isEmpty());
    trouvees = true;
    EXPECT_EQ(demo.photosDeDemo().size(), 7);
}

// The demo photos and their edits stay in their own store: the user's library, open beside it,
// still holds no photo, now and at its next opening.
TEST(TheDemoLibrary, leavesTheUsersLibraryAsItWas)
{
    BibliothequeTemporaire utilisateur;
    DemoDuTutoriel demo;
    ASSERT_EQ(demo.photosDeDemo().size(), 7);
    demo.photosDeDemo().front()->setTitre(u"Retouché pendant le tutoriel"_s);
    // Saves the user's context after the edit, so that a demo photo wrongly attached to it would
    // be written and counted below.
    utilisateur.contexte().save();
    EXPECT_EQ(utilisateur.contexte().fetchCount(Photo::entite()), 0);
    utilisateur.rouvrir();
    EXPECT_EQ(utilisateur.contexte().fetchCount(Photo::entite()), 0);
}

// The drawn pictures: 3:2 for the first, 4:5 for the others, plain JPEG without EXIF, IPTC or
// XMP segments.
TEST(TheDemoPictures, haveTheirShapeAndNoEmbeddedMetadata)
{
    for (qsizetype i = 0; i < noms.size(); ++i) {
        const QString chemin = DemoDuTutoriel::ressourceInstallee(u"demo-"_s + noms.at(i) + u".jpg"_s);
        SCOPED_TRACE(chemin.toStdString());
        ASSERT_FALSE(chemin.isEmpty());
        const QSize taille = QImageReader(chemin).size();
        // The ratio is checked by cross-multiplying whole numbers, with no rounding: 1500 x 1000
        // gives 3000 on both sides, 1200 x 1500 gives 6000.
        EXPECT_EQ(taille.width() * (i == 0 ? 2 : 5), taille.height() * (i == 0 ? 3 : 4));
        EXPECT_EQ(std::max(taille.width(), taille.height()), 1500);
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray octets = f.readAll();
        // Walk the segments up to the image data.
        qsizetype pos = 2;
        ASSERT_TRUE(octets.startsWith("\xFF\xD8"));
        // Four bytes must remain, two for the marker and two for the length, before either is
        // read.
        while (pos + 4 <= octets.size() && static_cast<quint8>(octets[pos]) == 0xFF) {
            const quint8 marqueur = static_cast<quint8>(octets[pos + 1]);
            // Start of scan: compressed data follows, which can no longer be walked by segment
            // lengths.
            if (marqueur == 0xDA)
                break;
            EXPECT_NE(marqueur, 0xE1) << "APP1 (EXIF or XMP)";
            EXPECT_NE(marqueur, 0xED) << "APP13 (IPTC)";
            // The length is big-endian and counts its own two bytes but not the marker's, hence
            // the 2 added below: bytes 00 10 give 16, and the position moves by 18. The casts keep
            // bytes above 0x7F from turning negative where char is signed.
            const int longueur = (static_cast<quint8>(octets[pos + 2]) << 8) | static_cast<quint8>(octets[pos + 3]);
            pos += 2 + longueur;
        }
    }
}

} // namespace
