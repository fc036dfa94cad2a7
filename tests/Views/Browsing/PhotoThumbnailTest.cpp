// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/PhotoThumbnail.h"
#include "Views/Browsing/PhotoThumbnailWidget.h"
#include "Views/Browsing/PhotosDeTest.h"
#include "Views/Browsing/RevisionsDesVignettes.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/support/Instantanes.h"

#include "support/GentillesseDesFils.h"
#include "support/HorlogeFactice.h"

#include <QApplication>
#include <QTest>

#include <sys/resource.h>

#include <chrono>
#include <functional>

using namespace std::chrono_literals;

namespace {

// Exercises the load of a photo's image in two stages, first its thumbnail and then, where that
// falls short of the target, a larger preview, on real JPEG files and a fake clock. A test creates
// a photo, builds a PhotoThumbnail on it, waits with attendre() and reads the size shown. Time
// moves only when the test advances the clock, so a deferred preview stays at its armed alarm
// until then. The image caches are shared by the whole process; the PhotosDeTest base empties them
// around each test, so what a test finds cached comes from its own loads.
struct UnePhotoThumbnail : ::testing::Test, PhotosDeTest {
    HorlogeFactice horloge;

    // Until the load ends, or waits on the clock.
    void attendre(const PhotoThumbnail& vignette)
    {
        // A deferred load still counts as loading while its alarm is armed, so waiting for the end
        // alone would run into the 60 s limit. An alarm of another thumbnail on the same clock
        // ends the wait too. A failed ASSERT leaves only this helper; the test goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !vignette.charge() || horloge.alarmesArmees() > 0; }, 60000));
    }
    static QSize tailleMontree(const PhotoThumbnail& vignette)
    {
        // With no image the result is the invalid QSize (-1, -1), which equals none of the
        // expected sizes.
        const auto image = vignette.shownImage();
        return image ? image->size() : QSize();
    }
};

TEST_F(UnePhotoThumbnail, picksThePreviewEdgeBucketOfItsTarget)
{
    // The edge is the smallest one that reaches the target: 512 stays at 512, while 513 moves up
    // to 768. Past the largest edge there is nothing to move up to, so 9000 gets 2400.
    const struct {
        int target;
        int edge;
    } cas[] = {{0, 512}, {512, 512}, {513, 768}, {1024, 1024}, {1025, 1600}, {1600, 1600}, {1601, 2400}, {9000, 2400}};
    for (const auto& c : cas)
        EXPECT_EQ(c.edge, PhotoThumbnail::previewEdge(c.target)) << c.target;

    const auto p = photo(1200, 800);
    const PhotoThumbnail vignette(p, 1024, false, horloge);
    EXPECT_TRUE(vignette.taskKey().endsWith(u"@1024#0"_qs)) << qPrintable(vignette.taskKey());
    EXPECT_TRUE(vignette.taskKey().startsWith(CacheDeVignettes::cle(p->identifier())));
}

// One row of the refinement rule: a preview is loaded when the thumbnail's long side plus 8 is
// still less than the target. A thumbnail's long side is at most 640, hence the rows at 648 and
// 649.
const struct CasDAffinage {
    const char* nom;
    QSize fichier;     // the photo's file
    // Kept apart from the file's size because the rule works from the record: an unrecorded size
    // counts as 0, so a target of 9 asks for a preview (0 + 8 < 9) although the 300-pixel
    // thumbnail would do.
    QSize enregistree; // the pixel size the record holds
    int target;
    bool differe;
    int apercu;         // the preview edge loaded; 0 for none
    // Where the load is not deferred, nothing stops it before its end, so this equals the final
    // size.
    QSize montreeAvant; // before the 130 ms (the thumbnail)
    QSize montreeApres; // at the end
} casDAffinage[] = {
    // 640 + 8 is not less than 648.
    {"gridCellAt648KeepsTheThumbnail", {1200, 800}, {6000, 4000}, 648, true, 0, {640, 427}, {640, 427}},
    {"gridCellAt649LoadsA768AfterTheDelay", {1200, 800}, {6000, 4000}, 649, true, 768, {640, 427}, {768, 512}},
    {"inspectorLoadsA1024AtOnce", {1200, 800}, {6000, 4000}, 1024, false, 1024, {1024, 683}, {1024, 683}},
    // 608 < 700: a 768 preview, which cannot be larger than the photo.
    {"aSmallPhotoOnMorePixels", {600, 400}, {600, 400}, 700, false, 768, {600, 400}, {600, 400}},
    {"anUnrecordedSizeRefinesAbove8", {300, 200}, {0, 0}, 9, false, 512, {300, 200}, {300, 200}},
    {"anUnrecordedSizeAt8", {300, 200}, {0, 0}, 8, false, 0, {300, 200}, {300, 200}},
};

class PhotoThumbnailAffinage : public UnePhotoThumbnail, public ::testing::WithParamInterface<CasDAffinage> {};

TEST_P(PhotoThumbnailAffinage, loadsAPreviewOnlyWhenTheThumbnailFallsShortOfTheTarget)
{
    const CasDAffinage& c = GetParam();
    const auto p = photo(c.fichier.width(), c.fichier.height());
    // Replaces the size photo() recorded. It must come before the PhotoThumbnail is built, since
    // construction starts the load.
    p->setPixelWidth(c.enregistree.width());
    p->setPixelHeight(c.enregistree.height());

    const PhotoThumbnail vignette(p, c.target, c.differe, horloge);
    attendre(vignette);
    EXPECT_EQ(c.montreeAvant, tailleMontree(vignette));
    // Being deferred is not enough to wait: at 648 the thumbnail suffices, so the load ends
    // without arming an alarm.
    const bool enAttente = c.differe && c.apercu != 0;
    EXPECT_EQ(enAttente ? 1 : 0, horloge.alarmesArmees());
    EXPECT_EQ(enAttente, vignette.charge());

    // Fires the alarm of the rows that wait; for the others nothing is armed and the checks below
    // hold already.
    horloge.avancer(PhotoThumbnail::delaiDuDiffere);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vignette.charge(); }, 60000));
    EXPECT_EQ(c.montreeApres, tailleMontree(vignette));
    // Goes through every edge, so that a preview loaded at a wrong size fails as well as one not
    // loaded. With 0 expected, no edge may be cached.
    for (const int edge : PreviewLoader::edges)
        EXPECT_EQ(edge == c.apercu, PreviewLoader::partage().cached(p->identifier(), edge).has_value()) << edge;
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Targets, PhotoThumbnailAffinage, ::testing::ValuesIn(casDAffinage),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(UnePhotoThumbnail, neverRefinesAPhotoWhoseFileIsMissing)
{
    const auto p = photo(1200, 800);
    QFile::remove(p->filePath());
    p->setFileIsMissing(true);
    const auto sansVignette = photo(1200, 800);
    QFile::remove(sansVignette->filePath());
    sansVignette->setFileIsMissing(true);
    // A size that a 1200 by 800 photo would not give (640 by 427), so seeing it proves that the
    // image came from this stored file.
    ASSERT_TRUE(ecrireLaVignette(jpeg(64, 43), p->identifier()));

    const PhotoThumbnail vignette(p, 2000, false, horloge);
    const PhotoThumbnail sans(sansVignette, 2000, false, horloge);
    attendre(vignette);
    attendre(sans);

    EXPECT_EQ(QSize(64, 43), tailleMontree(vignette));
    // 2400 is the edge that a target of 2000 would have asked for.
    EXPECT_FALSE(PreviewLoader::partage().cached(p->identifier(), 2400));
    EXPECT_FALSE(sans.shownImage());
    EXPECT_FALSE(QFile::exists(cheminDeLaVignette(sansVignette->identifier())));
}

// A cell that shows a photo whose file is missing and that has no thumbnail asks once: the cells
// that show it again do not, until the file is back or the photo's images are thrown away; then
// the cell shown meanwhile (painted again) and the next ones ask and show the image.
TEST_F(UnePhotoThumbnail, asksForAMissingFilesAbsentThumbnailOnceUntilThatChanges)
{
    const struct {
        const char* nom;
        std::function<void(Photo&, const QByteArray& fichier)> changer;
        QSize montree;
    } cas[] = {
        {"theFileIsBack",
            [](Photo& p, const QByteArray& fichier) {
                ecrire(p.filePath(), fichier);
                p.setFileIsMissing(false);
            },
            {640, 427}},
        {"itsImagesAreThrownAway",
            [](Photo& p, const QByteArray&) {
                // The file stays missing in this case; the 300 by 200 image comes from the data
                // set on the record.
                p.setThumbnailData(jpeg(300, 200));
                RevisionsDesVignettes::partage().invalider(p);
            },
            {300, 200}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto p = photo(1200, 800);
        QFile original(p->filePath());
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        // Kept so that the first case can put the same file back at the same path.
        const QByteArray octets = original.readAll();
        original.close();
        ASSERT_TRUE(QFile::remove(p->filePath()));
        p->setFileIsMissing(true);

        PhotoThumbnail montree(p, 300, true, horloge);
        EXPECT_TRUE(montree.charge()) << "the first cell asks";
        attendre(montree);
        ASSERT_FALSE(montree.shownImage());
        // Each turn builds a new cell, so the fact that the photo was already asked for has to
        // outlive the cell that asked.
        for (int fois = 0; fois < 3; ++fois) {
            const PhotoThumbnail encore(p, 300, true, horloge);
            EXPECT_FALSE(encore.charge()) << "a cell that shows it again asked again";
            EXPECT_FALSE(encore.shownImage());
        }

        c.changer(*p, octets);
        // The target is unchanged; the call alone must make the cell notice that the photo can be
        // asked for again.
        montree.setTargetPixels(300); // as each paint of the grid does
        attendre(montree);
        EXPECT_EQ(c.montree, tailleMontree(montree)) << "the cell shown meanwhile";
        // Without this the image just loaded could be served from memory, and the next cell would
        // have nothing to load.
        CacheDeVignettes::partage().toutRetirer();
        const PhotoThumbnail suivante(p, 300, true, horloge);
        EXPECT_TRUE(suivante.charge());
        attendre(suivante);
        EXPECT_EQ(c.montree, tailleMontree(suivante)) << "the next cell";
    }
}

// The thumbnails are decoded below the main thread's priority: a window that paints keeps most of
// its processor while they are made, and they still come beside another program's busy thread.
TEST_F(UnePhotoThumbnail, isMadeOnThreadsBelowTheMainThreadsPriority)
{
    // On Linux the nice value belongs to each thread, and a higher one means a lower priority; 0
    // stands for the calling thread.
    const int principal = getpriority(PRIO_PROCESS, 0);
    // More at once than the pool has threads, so that each of its threads makes some.
    std::vector<std::unique_ptr<PhotoThumbnail>> vignettes;
    for (int i = 0; i < 8; ++i)
        vignettes.push_back(std::make_unique<PhotoThumbnail>(photo(600, 400), 300, true, horloge));
    for (const auto& vignette : vignettes) {
        attendre(*vignette);
        ASSERT_EQ(QSize(600, 400), tailleMontree(*vignette));
    }
    const QList<int> gentillesses = gentillesseDesFils(ThumbnailCache::queue().objectName());
    ASSERT_FALSE(gentillesses.isEmpty());
    // A main thread at 0 gives 5 here; one already at 10 gives 10, since a thread without
    // privileges cannot go back to a lower nice value.
    for (const int gentillesse : gentillesses)
        EXPECT_EQ(gentillesse, std::max(principal, 5));
    EXPECT_EQ(principal, getpriority(PRIO_PROCESS, 0)) << "the main thread was changed";
}

TEST_F(UnePhotoThumbnail, thatGoesWithin130msStartsNoPreview)
{
    const auto p = photo(1200, 800);
    // Held by pointer so that it can be destroyed while its alarm is armed. A target of 1000
    // exceeds 640 + 8, so it waits to load a 1024.
    auto vignette = std::make_unique<PhotoThumbnail>(p, 1000, true, horloge);
    attendre(*vignette);
    ASSERT_EQ(1, horloge.alarmesArmees());

    horloge.avancer(100ms);
    vignette.reset();
    // 200 ms in all, past the 130 ms delay: an alarm that outlived the thumbnail would fire here.
    horloge.avancer(100ms);
    // Lets a preview started by mistake finish and report back, so that the checks below would see
    // it.
    PreviewLoader::partage().attendre();
    QTest::qWait(10);

    EXPECT_EQ(0, horloge.alarmesArmees());
    EXPECT_FALSE(PreviewLoader::partage().cached(p->identifier(), 1024));
    EXPECT_TRUE(ThumbnailCache::cached(*p)) << "the thumbnail it loaded stays";
}

TEST_F(UnePhotoThumbnail, showsNothingAfterAnInvalidationUntilTheRebuiltThumbnailArrives)
{
    const auto p = photo(1200, 800);
    const PhotoThumbnail vignette(p, 300, true, horloge);
    attendre(vignette);
    ASSERT_EQ(QSize(640, 427), tailleMontree(vignette));
    const QString avant = vignette.taskKey();

    RevisionsDesVignettes::partage().invalider(*p);

    // Checked before the event loop runs again: the old image must go at once, not when the new
    // one comes.
    EXPECT_FALSE(vignette.shownImage()) << "the pinned image is out of date";
    EXPECT_NE(avant, vignette.taskKey());
    attendre(vignette);
    EXPECT_EQ(QSize(640, 427), tailleMontree(vignette));
    // The result carries the revision it was made for, which must be the one current after the
    // invalidation.
    EXPECT_EQ(RevisionsDesVignettes::partage().numero(p->identifier()), vignette.refined()->revision);
    EXPECT_TRUE(QFile::exists(cheminDeLaVignette(p->identifier())));
}

TEST_F(UnePhotoThumbnail, restartsOnlyWhenTheTargetCrossesABucket)
{
    const auto p = photo(1200, 800);
    // 640 + 8 < 700, so a preview is needed, and 700 falls in the 768 bucket.
    PhotoThumbnail vignette(p, 700, true, horloge);
    attendre(vignette);
    ASSERT_EQ(1, horloge.alarmesArmees()); // waiting to load a 768

    vignette.setTargetPixels(760); // same bucket: the wait goes on
    EXPECT_EQ(1, horloge.alarmesArmees());
    vignette.setTargetPixels(500); // bucket 512, and 640 + 8 ≥ 500: the new load needs no preview
    // The cancelled wait disarms its alarm.
    EXPECT_TRUE(QTest::qWaitFor([&] { return horloge.alarmesArmees() == 0; }, 60000));
    EXPECT_FALSE(vignette.charge());
    // Goes past the delay of the first wait, so a 768 still pending would load now.
    horloge.avancer(200ms);
    PreviewLoader::partage().attendre();
    EXPECT_FALSE(PreviewLoader::partage().cached(p->identifier(), 768));
}

TEST_F(UnePhotoThumbnail, isDrawnInTheHeaderWidgetOverTheThumbnailBackdrop)
{
    const QColor bleu(40, 90, 210);
    const auto p = photo(1200, 800, bleu);
    const auto manquante = photo(1200, 800);
    QFile::remove(manquante->filePath());
    manquante->setFileIsMissing(true);

    PhotoThumbnailWidget avecImage(p, PhotoThumbnailWidget::pixelsDeLEntete, horloge);
    PhotoThumbnailWidget sansImage(manquante, PhotoThumbnailWidget::pixelsDeLEntete, horloge);
    // The same 3:2 shape as the photo, which lets it cover the frame without margins; the corner
    // check below relies on this.
    for (auto* vue : {&avecImage, &sansImage})
        vue->resize(240, 160);
    // The clock is not advanced, so these loads must end without waiting on an alarm.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !avecImage.vignette()->charge() && !sansImage.vignette()->charge(); }, 60000));
    EXPECT_EQ(QSize(1024, 683), tailleMontree(*avecImage.vignette()));

    for (const Apparence apparence : {Apparence::claire, Apparence::sombre}) {
        const AvecApparence dans(apparence);
        const QColor fond = Palette::couleur(CouleurDePalette::fondDeVignette, apparence);
        const QImage image = rendu(avecImage);
        const QColor centre = couleurA(image, 120, 80);
        // The photo's colours keep blue well over 80 above red, even in the darker half of its
        // pattern (about 183 against 35), which leaves room for JPEG loss.
        EXPECT_GT(centre.blue(), centre.red() + 80) << "the photo fills the frame";
        EXPECT_GT(couleurA(image, 1, 1).blue(), couleurA(image, 1, 1).red() + 80) << "to its corners";

        const QImage symbole = rendu(sansImage);
        // Read again for each appearance, since the expected backdrop is blended with the window's
        // colour.
        const QColor fenetre = QApplication::palette().color(QPalette::Window);
        EXPECT_TRUE(memeCouleur(melange(fond, fenetre), couleurA(symbole, 2, 2)));
        // The 40-pixel square around the widget's centre (120, 80); the point at (2, 2) above lies
        // outside the symbol and shows the backdrop alone.
        EXPECT_FALSE(encreDans(symbole, QRect(100, 60, 40, 40)).vide()) << "the missing-file symbol";
    }
    enregistrerInstantanes(avecImage, u"PhotoThumbnailWidget-photo"_qs);
    enregistrerInstantanes(sansImage, u"PhotoThumbnailWidget-fichierManquant"_qs);
}

} // namespace
