// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/JustifiedRows.h"
#include "Views/Browsing/RowLayoutCache.h"

#include "Models/Records/Photo.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<Photo> photoDe(qint64 largeur, qint64 hauteur)
{
    auto photo
        = std::make_shared<Photo>(QStringLiteral("IMG.jpg"), QStringLiteral("/photos/IMG.jpg"), QStringLiteral("jpg"));
    photo->setPixelWidth(largeur);
    photo->setPixelHeight(hauteur);
    return photo;
}

struct Taille {
    qint64 largeur;
    qint64 hauteur;
};

const struct Cas {
    const char* nom;
    QList<Taille> tailles;
    double width, target, spacing, inset;
    QList<int> photosParLigne;
    QList<double> hauteurs;
} cas[] = {
    // 950 / 4.5 = 211.11; the fourth would give 155, farther from 200; the last row is capped by
    // the row above (its natural 660).
    {"fourAtOneAndAHalf", {{1500, 1000}, {1500, 1000}, {1500, 1000}, {1500, 1000}}, 1000, 200, 10, 5, {3, 1},
        {950 / 4.5, 950 / 4.5}},
    {"onePhotoTakesTheTarget", {{1500, 1000}}, 1000, 200, 10, 5, {1}, {200}},
    {"onePhotoTakesItsNaturalHeightBelowTheTarget", {{1500, 1000}}, 310, 1000, 10, 5, {1}, {200}},
    // (150 - 10) / 8 = 17.5, held at 24.
    {"panoramaHeldAtTheMinimum", {{8000, 1000}}, 150, 200, 10, 5, {1}, {24}},
    // Read as 1.5: 300 / 1.5 = 200 (an aspect of 1 would give 300).
    {"zeroByZeroReadsAsOneAndAHalf", {{0, 0}}, 310, 1000, 10, 5, {1}, {200}},
    // Alone 600, with the second 300: both 150 from 450, so the second joins.
    {"equallyFarBelowJoinsTheRow", {{2000, 1000}, {2000, 1000}}, 1200, 450, 0, 0, {2}, {300}},
    // With the second the row is exactly 300: closed with it; the third alone, capped at 300.
    {"exactlyTheTargetClosesTheRow", {{2000, 1000}, {2000, 1000}, {2000, 1000}}, 1200, 300, 0, 0, {2, 1}, {300, 300}},
    {"noPhotos", {}, 1000, 200, 10, 5, {}, {}},
    {"zeroWidth", {{1500, 1000}}, 0, 200, 10, 5, {}, {}},
    {"negativeTarget", {{1500, 1000}}, 1000, -1, 10, 5, {}, {}},
};

class JustifiedRowsLayout : public ::testing::TestWithParam<Cas> {};

TEST_P(JustifiedRowsLayout, cutsThePhotosIntoRowsOfTheirHeight)
{
    const Cas& c = GetParam();
    QList<std::shared_ptr<Photo>> photos;
    for (const auto& t : c.tailles)
        photos.push_back(photoDe(t.largeur, t.hauteur));

    const auto rows = JustifiedRows::layout(photos, c.width, c.target, c.spacing, c.inset);

    ASSERT_EQ(c.photosParLigne.size(), rows.size());
    qsizetype suivante = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(c.photosParLigne[i], rows[i].photos.size()) << "row " << i;
        EXPECT_NEAR(c.hauteurs[i], rows[i].height, 1e-9) << "row " << i;
        EXPECT_EQ(photos[suivante]->identifier(), rows[i].id) << "row " << i;
        for (const auto& photo : rows[i].photos)
            EXPECT_EQ(photos[suivante++].get(), photo.get());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JustifiedRowsLayout, ::testing::ValuesIn(cas), [](const auto& info) { return std::string(info.param.nom); });

struct ARowLayoutCache : ::testing::Test {
    RowLayoutCache cache;
    // Three in the first row, at 950 / 4.5, the fourth alone.
    QList<std::shared_ptr<Photo>> photos{
        photoDe(1500, 1000), photoDe(1500, 1000), photoDe(1500, 1000), photoDe(1500, 1000)};

    double premiereHauteur() { return cache.lookup(photos, 1000, 200).front().height; }
};

TEST_F(ARowLayoutCache, keepsItsRowsForTheSameListUntilTheDimensionsGenerationMoves)
{
    const double avant = premiereHauteur();
    EXPECT_NEAR(950 / 4.5, avant, 1e-9);

    // A copy of the list holds the same objects; a new pixel size alone is not seen.
    const QList<std::shared_ptr<Photo>> copie = photos;
    photos[0]->setPixelWidth(1000);
    EXPECT_EQ(avant, cache.lookup(copie, 1000, 200).front().height);

    // With a square first photo, the four share the first row: (1000 - 30 - 40) / 5.5.
    ++dimensionsGeneration;
    EXPECT_NEAR(930 / 5.5, premiereHauteur(), 1e-9);
}

TEST_F(ARowLayoutCache, computesAgainForAReorderAnotherWidthOrAnotherTarget)
{
    ASSERT_EQ(photos[0]->identifier(), cache.lookup(photos, 1000, 200).front().id);

    std::swap(photos[0], photos[3]);
    EXPECT_EQ(photos[0]->identifier(), cache.lookup(photos, 1000, 200).front().id);

    EXPECT_NEAR(930 / 4.5, cache.lookup(photos, 980, 200).front().height, 1e-9);
    // A target of 300 closes the row at two photos: (1000 - 30) / 3 = 323.33.
    EXPECT_EQ(2, cache.lookup(photos, 1000, 300).front().photos.size());
}

} // namespace
