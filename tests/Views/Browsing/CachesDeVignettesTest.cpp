// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/PhotosDeTest.h"
#include "Views/Browsing/RevisionsDesVignettes.h"

#include "support/FinDeTache.h"

#include <QSignalSpy>

namespace {

// Checks the image caches behind photo browsing: thumbnails kept in memory and on disk, previews
// kept in memory by edge length, and the limits that push entries out. The table-driven test
// prepares a thumbnail file in a given state, asks for the thumbnail, then compares the returned
// image, the file and the memory cache. The last test invalidates one photo and checks that all
// its images go while another photo keeps its own. The caches are reached through shared
// instances, so tests use photo identifiers or relative counts to keep apart.
struct DesCachesDeVignettes : ::testing::Test, PhotosDeTest {};

// An empty size for no image.
QSize tailleDe(const std::optional<QImage>& image)
{
    // A null image counts as no image, so one size comparison covers both presence and dimensions.
    return image && !image->isNull() ? image->size() : QSize();
}

// State of the thumbnail file before the request: absent, whole, a JPEG cut short, or bytes that
// are not an image.
enum class Vignette : std::uint8_t { aucune, valide, tronquee, illisible };

// The sources are tried in order: the thumbnail file, the bytes in the record, then the photo's
// file. The sizes differ, so the size returned names the source used. From the 1200 × 800 photo
// the long edge becomes 640 and the other 800 × 640 / 1200 = 426.7, rounded to 427.
const struct CasDeWarm {
    const char* nom;
    Vignette surDisque;   // the thumbnail file before the request
    bool repli;           // 80 × 40 bytes held in the record
    bool fichier;         // the photo's 1200 × 800 file
    QSize attendue;       // of the image returned; empty for none
    QSize surDisqueApres; // of the thumbnail file afterwards; empty when there is none
} casDeWarm[] = {
    {"aReadableFileIsUsedAsItIs", Vignette::valide, true, true, {300, 150}, {300, 150}},
    {"repliIsWrittenWhenThereIsNoFile", Vignette::aucune, true, true, {80, 40}, {80, 40}},
    {"theImageFileMakesA640Thumbnail", Vignette::aucune, false, true, {640, 427}, {640, 427}},
    {"nothingGivesNoneAndWritesNothing", Vignette::aucune, false, false, {}, {}},
    // A thumbnail file that reads but does not decode whole goes, and the next sources make one.
    {"aTruncatedFileIsRebuiltFromRepli", Vignette::tronquee, true, true, {80, 40}, {80, 40}},
    {"aTruncatedFileIsRebuiltFromTheImageFile", Vignette::tronquee, false, true, {640, 427}, {640, 427}},
    {"anUndecodableFileIsRebuiltFromTheImageFile", Vignette::illisible, false, true, {640, 427}, {640, 427}},
    {"aDamagedFileWithNoOtherSourceIsDeleted", Vignette::tronquee, false, false, {}, {}},
};

class ThumbnailCacheWarm : public DesCachesDeVignettes, public ::testing::WithParamInterface<CasDeWarm> {};

TEST_P(ThumbnailCacheWarm, takesTheFirstSourceThatGivesAnImageAndKeepsItsFile)
{
    const CasDeWarm& c = GetParam();
    const auto p = photo(1200, 800);
    const QUuid id = p->identifier();
    const QByteArray valide = jpeg(300, 150);
    switch (c.surDisque) {
    case Vignette::aucune: break;
    case Vignette::valide: ASSERT_TRUE(ecrireLaVignette(valide, id)); break;
    case Vignette::tronquee: {
        // Cut in its scan data: the JPEG reader alone would grey the rest and call it an image.
        const QByteArray coupee = valide.left(valide.size() * 3 / 4);
        // Guards the case itself: if the cut file did not load here, it would test the same thing
        // as the undecodable one.
        ASSERT_FALSE(QImage::fromData(coupee).isNull());
        ASSERT_TRUE(ecrireLaVignette(coupee, id));
        break;
    }
    case Vignette::illisible: ASSERT_TRUE(ecrireLaVignette("not an image", id)); break;
    }
    const QByteArray repli = jpeg(80, 40);

    auto futur = ThumbnailCache::warm(id, c.repli ? std::optional(repli) : std::nullopt,
        c.fichier ? std::optional(p->imageURL().toLocalFile()) : std::nullopt);
    const std::optional<QImage> image = finDe(futur);

    EXPECT_EQ(c.attendue, tailleDe(image));
    const QByteArray surDisque = vignetteSurDisque(id);
    // A missing file gives no bytes, hence a null image and the empty size the table expects.
    EXPECT_EQ(c.surDisqueApres, tailleDe(QImage::fromData(surDisque)));
    if (c.surDisque == Vignette::valide) {
        EXPECT_EQ(valide, surDisque) << "a readable file is not rewritten";
    }
    // What is returned and what memory holds must agree: a failed request leaves no entry behind.
    EXPECT_EQ(image.has_value(), ThumbnailCache::cached(*p).has_value());

    // The second request is answered from memory, even with the file gone.
    supprimerLesVignettes({id});
    // With the file deleted and no other source given, memory alone can answer. The cases that
    // gave no image must give none again.
    auto encore = ThumbnailCache::warm(id, std::nullopt, std::nullopt);
    if (image) {
        EXPECT_TRUE(encore.isFinished()) << "a memory hit is ready at once";
    }
    EXPECT_EQ(c.attendue, tailleDe(finDe(encore)));
}

INSTANTIATE_TEST_SUITE_P(Sources, ThumbnailCacheWarm, ::testing::ValuesIn(casDeWarm),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(DesCachesDeVignettes, keepAtMost2000ThumbnailsDroppingTheLeastRecentlyUsed)
{
    auto& cache = CacheDeVignettes::partage();
    const QImage pixel(1, 1, QImage::Format_RGB32);
    for (int i = 0; i < 2000; ++i)
        cache.ranger(pixel, QString::number(i));
    // Anything left from before is older than these 2000 entries and would be dropped first, so
    // the count holds either way.
    ASSERT_EQ(2000, cache.nombre());
    ASSERT_TRUE(cache.objet(QStringLiteral("0"))); // used: now the most recent

    // One entry too many. "0" was just read, so "1" is now the least recently used and goes;
    // dropping by insertion order would have removed "0".
    cache.ranger(pixel, QStringLiteral("2000"));
    EXPECT_EQ(2000, cache.nombre());
    EXPECT_TRUE(cache.contient(QStringLiteral("0")));
    EXPECT_FALSE(cache.contient(QStringLiteral("1")));
    EXPECT_TRUE(cache.contient(QStringLiteral("2000")));
}

TEST_F(DesCachesDeVignettes, countFourBytesAPixelAgainstTheirCostLimit)
{
    // A null image costs the amount passed as second argument. A real one costs its pixels, 640 ×
    // 427 × 4 = 1,093,120, although 1 is passed.
    EXPECT_EQ(1, CacheACout::cout(QImage(), 1));
    EXPECT_EQ(512 * 512 * 4, CacheACout::cout(QImage(), 512 * 512 * 4));
    EXPECT_EQ(640 * 427 * 4, CacheACout::cout(QImage(640, 427, QImage::Format_RGB32), 1));

    // Room for two 10 × 10 images (400 each); a third pushes out the oldest; one above the whole
    // limit is not kept.
    CacheACout cache(10, 800);
    const QImage dix(10, 10, QImage::Format_RGB32);
    cache.ranger(QStringLiteral("a"), dix, 400);
    cache.ranger(QStringLiteral("b"), dix, 400);
    // The total would reach 1200, so "a" goes and 800 remains, which is exactly the limit and
    // allowed.
    cache.ranger(QStringLiteral("c"), dix, 400);
    EXPECT_FALSE(cache.contient(QStringLiteral("a")));
    EXPECT_EQ(800, cache.coutTotal());
    // 801 exceeds the whole limit, so "d" is refused without pushing out "b" and "c".
    cache.ranger(QStringLiteral("d"), dix, 801);
    EXPECT_FALSE(cache.contient(QStringLiteral("d")));
    EXPECT_EQ(2, cache.nombre());
}

TEST_F(DesCachesDeVignettes, keepOnePreviewPerEdgeAndRemoveThemAll)
{
    const auto p = photo(1200, 800);
    auto& previews = PreviewLoader::partage();
    // Both sizes are requested before either is awaited, so neither may replace the other. For an
    // edge of 512 the short side is 800 × 512 / 1200 = 341.3, hence 341.
    auto petit = previews.image(p->identifier(), p->imageURL().toLocalFile(), 512);
    auto grand = previews.image(p->identifier(), p->imageURL().toLocalFile(), 2400);
    EXPECT_EQ(QSize(512, 341), finDe(petit).value_or(QImage()).size());
    EXPECT_EQ(QSize(1200, 800), finDe(grand).value_or(QImage()).size()) << "never larger than the photo";
    EXPECT_TRUE(previews.cached(p->identifier(), 512));
    EXPECT_TRUE(previews.cached(p->identifier(), 2400));
    EXPECT_FALSE(vignetteSurDisque(p->identifier()).size()) << "previews never reach the disk";

    // A new identifier rules out an answer from memory, so the missing file decides.
    auto absent = previews.image(QUuid::createUuid(), dossier.path() + QStringLiteral("/absent.jpg"), 512);
    EXPECT_FALSE(finDe(absent));

    // Takes no edge: one call must drop every size kept for the photo.
    previews.remove(p->identifier());
    EXPECT_FALSE(previews.cached(p->identifier(), 512));
    EXPECT_FALSE(previews.cached(p->identifier(), 2400));
}

TEST_F(DesCachesDeVignettes, forgetEveryImageOfAnInvalidatedPhotoAndRaiseItsRevision)
{
    const auto p = photo(1200, 800);
    const auto autre = photo(1200, 800);
    const QString chemin = p->imageURL().toLocalFile();
    // Both photos get the same images, so the second shows that invalidating the first touches
    // nothing else.
    for (const auto& q : {p, autre}) {
        auto vignette = ThumbnailCache::warm(q->identifier(), std::nullopt, q->imageURL().toLocalFile());
        auto apercu = PreviewLoader::partage().image(q->identifier(), q->imageURL().toLocalFile(), 1024);
        ASSERT_TRUE(finDe(vignette));
        ASSERT_TRUE(finDe(apercu));
    }
    auto& revisions = RevisionsDesVignettes::partage();
    // The revisions are shared by the whole program, so the test compares with the number found
    // here instead of assuming zero.
    const int avant = revisions.numero(p->identifier());
    QSignalSpy releves(&revisions, &RevisionsDesVignettes::revisionRelevee);

    revisions.invalider(*p);

    EXPECT_FALSE(ThumbnailCache::cached(*p));
    EXPECT_FALSE(PreviewLoader::partage().cached(p->identifier(), 1024));
    EXPECT_FALSE(QFile::exists(cheminDeLaVignette(p->identifier())));
    EXPECT_EQ(avant + 1, revisions.numero(p->identifier()));
    // Asserted, not just expected, because the lines below read the first signal.
    ASSERT_EQ(1, releves.size());
    EXPECT_EQ(p->identifier(), releves[0][0].toUuid());
    EXPECT_EQ(avant + 1, releves[0][1].toInt());
    // The other photo keeps everything.
    EXPECT_TRUE(ThumbnailCache::cached(*autre));
    EXPECT_TRUE(PreviewLoader::partage().cached(autre->identifier(), 1024));
    EXPECT_TRUE(QFile::exists(cheminDeLaVignette(autre->identifier())));

    // The next request makes the file again.
    auto encore = ThumbnailCache::warm(p->identifier(), std::nullopt, chemin);
    // Invalidating drops what was derived from the photo, not its own file, so a thumbnail can be
    // made from it again.
    EXPECT_TRUE(finDe(encore));
    EXPECT_TRUE(QFile::exists(cheminDeLaVignette(p->identifier())));
}

} // namespace
