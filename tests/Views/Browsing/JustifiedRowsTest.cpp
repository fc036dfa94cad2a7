// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/JustifiedRows.h"
#include "Views/Browsing/RowLayoutCache.h"

#include "Models/Records/Photo.h"
#include "platform/Memoire/PlacePrete.h"

#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <random>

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
        EXPECT_EQ(photos[suivante]->identifier(), rows[i].id()) << "row " << i;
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
    ASSERT_EQ(photos[0]->identifier(), cache.lookup(photos, 1000, 200).front().id());

    std::swap(photos[0], photos[3]);
    EXPECT_EQ(photos[0]->identifier(), cache.lookup(photos, 1000, 200).front().id());

    EXPECT_NEAR(930 / 4.5, cache.lookup(photos, 980, 200).front().height, 1e-9);
    // A target of 300 closes the row at two photos: (1000 - 30) / 3 = 323.33.
    EXPECT_EQ(2, cache.lookup(photos, 1000, 300).front().photos.size());
}

// After a change of the list, the kept rows and the rows made again from the first change are the
// rows of a whole new layout, whatever the change: a block moved forward or back, rows removed or
// inserted, a change in the last rows (whose height follows the row above).
TEST(ARowLayoutCacheAfterAChange, givesTheRowsOfAWholeLayout)
{
    std::mt19937 hasard(88);
    const auto unePhoto = [&] {
        static const Taille tailles[] = {{3000, 2000}, {2000, 3000}, {4000, 1000}, {1000, 1000}, {3000, 2000}};
        const Taille t = tailles[hasard() % 5];
        return photoDe(t.largeur, t.hauteur);
    };
    const auto deplacerUnBloc = [&](QList<std::shared_ptr<Photo>>& l, qsizetype debut, qsizetype n, qsizetype vers) {
        const QList<std::shared_ptr<Photo>> bloc = l.mid(debut, n);
        l.remove(debut, n);
        for (qsizetype i = 0; i < bloc.size(); ++i)
            l.insert(std::min(vers, l.size()) + i, bloc[i]);
    };
    struct Changement {
        const char* nom;
        std::function<void(QList<std::shared_ptr<Photo>>&)> faire;
    };
    const Changement changements[] = {
        {"every 50th of the first half moved to the front",
            [&](auto& l) {
                QList<std::shared_ptr<Photo>> devant, reste;
                for (qsizetype i = 0; i < l.size(); ++i)
                    (i % 50 == 1 && i < l.size() / 2 ? devant : reste).append(l[i]);
                l = devant + reste;
            }},
        {"a block moved back", [&](auto& l) { deplacerUnBloc(l, 40, 30, 700); }},
        {"a block moved forward", [&](auto& l) { deplacerUnBloc(l, 600, 5, 3); }},
        {"two photos swapped near the end", [&](auto& l) { std::swap(l[l.size() - 2], l[l.size() - 5]); }},
        {"the last photo moved to the front", [&](auto& l) { deplacerUnBloc(l, l.size() - 1, 1, 0); }},
        {"rows removed in the middle", [&](auto& l) { l.remove(300, 17); }},
        {"photos inserted in the middle",
            [&](auto& l) {
                l.insert(250, unePhoto());
                l.insert(251, unePhoto());
            }},
        {"photos inserted at the front, as a save of new photos brings them",
            [&](auto& l) {
                for (int i = 0; i < 12; ++i)
                    l.prepend(unePhoto());
            }},
        {"photos appended", [&](auto& l) { l.append(unePhoto()); }},
        {"the last photo removed", [&](auto& l) { l.removeLast(); }},
    };
    // Each change also made as the grid makes a move or a save: the rows let go of the list first.
    for (const bool lachees : {false, true})
        for (const Changement& changement : changements) {
            SCOPED_TRACE(lachees ? "rows let go before the change" : "rows kept through the change");
            QList<std::shared_ptr<Photo>> photos;
            for (int i = 0; i < 1000; ++i)
                photos.append(unePhoto());
            RowLayoutCache cache;
            (void)cache.lookup(photos, 1224, 160);
            if (lachees)
                cache.lacher();
            changement.faire(photos);
            const QList<JustifiedRows::Row> attendues = JustifiedRows::layout(photos, 1224, 160, 10, 5);
            const QList<JustifiedRows::Row> obtenues = cache.lookup(photos, 1224, 160);
            ASSERT_EQ(obtenues.size(), attendues.size()) << changement.nom;
            for (qsizetype r = 0; r < attendues.size(); ++r) {
                EXPECT_EQ(obtenues[r].id(), attendues[r].id()) << changement.nom << ", row " << r;
                EXPECT_EQ(obtenues[r].photos, attendues[r].photos) << changement.nom << ", row " << r;
                EXPECT_EQ(obtenues[r].height, attendues[r].height) << changement.nom << ", row " << r;
            }
            // A second change builds on the first one's rows.
            deplacerUnBloc(photos, 10, 3, 500);
            const QList<JustifiedRows::Row> ensuite = cache.lookup(photos, 1224, 160);
            const QList<JustifiedRows::Row> toutes = JustifiedRows::layout(photos, 1224, 160, 10, 5);
            ASSERT_EQ(ensuite.size(), toutes.size()) << changement.nom << ", then a block moved";
            for (qsizetype r = 0; r < toutes.size(); ++r) {
                EXPECT_EQ(ensuite[r].photos, toutes[r].photos) << changement.nom << ", then a block moved, row " << r;
                // The rows kept hold the new list (or one of the same photos), not a former one.
                EXPECT_TRUE(ensuite[r].photos.listePartagee() == photos) << changement.nom << ", row " << r;
            }
        }
}

} // namespace

// Lists taken from one library list by positions, as the grid gets them (a sort, a search): the
// aspects already read are found by position, and the rows are those of a whole layout; positions
// that do not name the photos given (a list edited row by row) are not believed. Every row reads
// a list of the photos it was given, not a former one.
TEST(ARowLayoutCacheOverALibraryList, givesTheRowsOfAWholeLayoutForEachListTakenFromIt)
{
    std::mt19937 hasard(88);
    QList<std::shared_ptr<Photo>> bibliotheque;
    for (int i = 0; i < 1000; ++i) {
        static const Taille tailles[] = {{3000, 2000}, {2000, 3000}, {4000, 1000}, {1000, 1000}, {3000, 2000}};
        const Taille t = tailles[hasard() % 5];
        bibliotheque.append(photoDe(t.largeur, t.hauteur));
    }
    struct Liste {
        const char* nom;
        QList<qsizetype> positions;
        // The positions handed with the photos, when they are not theirs.
        std::optional<QList<qsizetype>> annoncees;
    };
    QList<qsizetype> toutes(bibliotheque.size());
    std::iota(toutes.begin(), toutes.end(), 0);
    QList<qsizetype> melangees = toutes;
    std::shuffle(melangees.begin(), melangees.end(), hasard);
    QList<qsizetype> uneSurTrois;
    for (qsizetype p = 0; p < bibliotheque.size(); p += 3)
        uneSurTrois.append(p);
    QList<qsizetype> inverses(toutes.crbegin(), toutes.crend());
    const Liste listes[] = {
        {"the library's order", toutes, std::nullopt},
        {"another order", melangees, std::nullopt},
        {"every third photo", uneSurTrois, std::nullopt},
        {"the library's order again, told with the positions of another order", toutes, melangees},
        {"the reverse order", inverses, std::nullopt},
        {"the reverse order told as the library's order", inverses, toutes},
    };
    RowLayoutCache cache;
    for (const Liste& liste : listes) {
        QList<std::shared_ptr<Photo>> photos;
        for (const qsizetype p : liste.positions)
            photos.append(bibliotheque.at(p));
        const QList<JustifiedRows::Row> attendues = JustifiedRows::layout(photos, 1224, 160, 10, 5);
        const QList<JustifiedRows::Row> obtenues
            = cache.lookup(photos, 1224, 160, liste.annoncees.value_or(liste.positions), bibliotheque);
        ASSERT_EQ(obtenues.size(), attendues.size()) << liste.nom;
        for (qsizetype r = 0; r < attendues.size(); ++r) {
            EXPECT_EQ(obtenues[r].photos, attendues[r].photos) << liste.nom << ", row " << r;
            EXPECT_EQ(obtenues[r].height, attendues[r].height) << liste.nom << ", row " << r;
            EXPECT_TRUE(obtenues[r].photos.listePartagee() == photos) << liste.nom << ", row " << r;
        }
    }

    // Photos of the same library list turned over: a new order reads their new aspects.
    for (qsizetype p = 0; p < bibliotheque.size(); p += 2) {
        const auto& photo = bibliotheque.at(p);
        const qint64 largeur = photo->pixelWidth();
        photo->setPixelWidth(photo->pixelHeight());
        photo->setPixelHeight(largeur);
    }
    ++dimensionsGeneration;
    for (const QList<qsizetype>& positions : {toutes, melangees}) {
        QList<std::shared_ptr<Photo>> photos;
        for (const qsizetype p : positions)
            photos.append(bibliotheque.at(p));
        const QList<JustifiedRows::Row> attendues = JustifiedRows::layout(photos, 1224, 160, 10, 5);
        const QList<JustifiedRows::Row> obtenues = cache.lookup(photos, 1224, 160, positions, bibliotheque);
        ASSERT_EQ(obtenues.size(), attendues.size());
        for (qsizetype r = 0; r < attendues.size(); ++r) {
            EXPECT_EQ(obtenues[r].photos, attendues[r].photos) << "row " << r;
            EXPECT_EQ(obtenues[r].height, attendues[r].height) << "row " << r;
        }
    }
}

// Aspects handed with the photos (a list built off the main thread carries them) are taken as they
// are when they are those of these very photos at the current dimensions generation; otherwise the
// photos' own are read.
TEST(ARowLayoutCacheGivenAspects, takesThemOnlyForTheseVeryPhotosAtTheCurrentGeneration)
{
    QList<std::shared_ptr<Photo>> photos;
    for (int i = 0; i < 30; ++i)
        photos.append(photoDe(3000, 2000));
    QList<const Photo*> memes;
    for (const auto& photo : std::as_const(photos))
        memes.append(photo.get());
    const QList<const Photo*> inverses(memes.crbegin(), memes.crend());
    const QList<double> portraits(photos.size(), 0.5);
    struct Cas {
        const char* nom;
        AspectsDonnes donnes;
        bool prises;
    };
    const Cas cas[] = {
        {"for these photos", {portraits, memes, dimensionsGeneration, {}, {}}, true},
        {"for the photos in another order", {portraits, inverses, dimensionsGeneration, {}, {}}, false},
        {"at a former generation", {portraits, memes, dimensionsGeneration - 1, {}, {}}, false},
        {"one short", {portraits.first(29), memes.first(29), dimensionsGeneration, {}, {}}, false},
    };
    for (const Cas& c : cas) {
        RowLayoutCache cache;
        const QList<JustifiedRows::Row> attendues = c.prises
            ? JustifiedRows::layoutDepuis(photos, portraits, 0, 1224, 160, 10, 5, std::nullopt, {}).rows
            : JustifiedRows::layout(photos, 1224, 160, 10, 5);
        const QList<JustifiedRows::Row> obtenues = cache.lookup(photos, 1224, 160, {}, {}, c.donnes);
        ASSERT_EQ(obtenues.size(), attendues.size()) << c.nom;
        for (qsizetype r = 0; r < attendues.size(); ++r) {
            EXPECT_EQ(obtenues[r].photos, attendues[r].photos) << c.nom << ", row " << r;
            EXPECT_EQ(obtenues[r].height, attendues[r].height) << c.nom << ", row " << r;
        }
    }
}

// The aspects by position that a list carries for its library's list are those a new order of its
// photos finds (none of them is read), when they are that list's at the current generation; else
// the photos' own are read.
TEST(ARowLayoutCacheGivenAspectsByPosition, findsANewOrderOfThePhotosThereOnlyForItsLibraryList)
{
    QList<std::shared_ptr<Photo>> bibliotheque;
    for (int i = 0; i < 40; ++i)
        bibliotheque.append(photoDe(3000, 2000));
    QList<qsizetype> positions(bibliotheque.size());
    std::iota(positions.begin(), positions.end(), 0);
    QList<const Photo*> adresses;
    for (const auto& photo : std::as_const(bibliotheque))
        adresses.append(photo.get());
    // The library's photos as 3:2; the table says 1:2 for each.
    const QList<double> propres(bibliotheque.size(), 1.5);
    const QList<double> portraits(bibliotheque.size(), 0.5);
    struct Cas {
        const char* nom;
        QList<double> parPosition;
        int generation;
        bool prise;
    };
    const Cas cas[] = {
        {"for its library list", portraits, dimensionsGeneration, true},
        {"at a former generation", portraits, dimensionsGeneration - 1, false},
        {"one short", portraits.first(39), dimensionsGeneration, false},
    };
    for (const Cas& c : cas) {
        RowLayoutCache cache;
        (void)cache.lookup(
            bibliotheque, 1224, 160, positions, bibliotheque, {propres, adresses, c.generation, c.parPosition, {}});
        // The list reversed, as a drop's new order of every photo.
        const QList<std::shared_ptr<Photo>> inverse(bibliotheque.crbegin(), bibliotheque.crend());
        const QList<qsizetype> positionsInverses(positions.crbegin(), positions.crend());
        const QList<JustifiedRows::Row> obtenues = cache.lookup(inverse, 1224, 160, positionsInverses, bibliotheque);
        const QList<JustifiedRows::Row> attendues
            = JustifiedRows::layoutDepuis(inverse, c.prise ? portraits : propres, 0, 1224, 160, 10, 5, std::nullopt, {})
                  .rows;
        ASSERT_EQ(obtenues.size(), attendues.size()) << c.nom;
        for (qsizetype r = 0; r < attendues.size(); ++r) {
            EXPECT_EQ(obtenues[r].photos, attendues[r].photos) << c.nom << ", row " << r;
            EXPECT_EQ(obtenues[r].height, attendues[r].height) << c.nom << ", row " << r;
        }
    }
}

// A list that brings a room for its rows (made ahead on the thread that built it) has its rows
// laid out in that room when most of its photos are new to the grid (the whole list after the
// first screen's rows, a search): the rows of a whole layout, in that very memory. A few photos
// changed among many kept (a save of new photos) leave the room and edit the rows in place.
TEST(ARowLayoutCacheGivenARoomForItsRows, laysTheRowsOutThereWhenMostPhotosAreNew)
{
    std::mt19937 hasard(7);
    QList<std::shared_ptr<Photo>> toutes;
    for (int i = 0; i < 1000; ++i) {
        static const Taille tailles[] = {{3000, 2000}, {2000, 3000}, {4000, 1000}, {1000, 1000}};
        const Taille t = tailles[hasard() % 4];
        toutes.append(photoDe(t.largeur, t.hauteur));
    }
    const auto adressesDe = [](const QList<std::shared_ptr<Photo>>& photos) {
        QList<const Photo*> adresses;
        for (const auto& photo : photos)
            adresses.append(photo.get());
        return adresses;
    };
    const auto aspectsDe = [](const QList<std::shared_ptr<Photo>>& photos) {
        QList<double> aspects;
        for (const auto& photo : photos)
            aspects.append(photo->aspectRatio());
        return aspects;
    };
    struct Cas {
        const char* nom;
        QList<std::shared_ptr<Photo>> avant, apres;
        int decalageDeGeneration;
        bool prise;
    };
    const Cas cas[] = {
        {"the whole list after the first screen's rows", toutes.first(60), toutes, 0, true},
        {"a first layout", {}, toutes, 0, true},
        {"another list of most of the same photos", toutes, toutes.mid(500) + toutes.first(500), 0, true},
        {"a few photos put before many kept", toutes.mid(12), toutes, 0, false},
        {"aspects of a former generation", toutes.first(60), toutes, -1, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        RowLayoutCache cache;
        if (!c.avant.isEmpty())
            (void)cache.lookup(c.avant, 1224, 160);
        auto place = std::make_shared<QList<JustifiedRows::Row>>(placePrete<QList<JustifiedRows::Row>>(600));
        const JustifiedRows::Row* memoire = place->constData();
        const QList<JustifiedRows::Row>& obtenues = cache.lookup(c.apres, 1224, 160, {}, {},
            {aspectsDe(c.apres), adressesDe(c.apres), dimensionsGeneration + c.decalageDeGeneration, {}, place});
        const QList<JustifiedRows::Row> attendues = JustifiedRows::layout(c.apres, 1224, 160, 10, 5);
        ASSERT_EQ(obtenues.size(), attendues.size());
        for (qsizetype r = 0; r < attendues.size(); ++r) {
            EXPECT_EQ(obtenues[r].photos, attendues[r].photos) << "row " << r;
            EXPECT_EQ(obtenues[r].height, attendues[r].height) << "row " << r;
        }
        EXPECT_EQ(obtenues.constData() == memoire, c.prise);
        EXPECT_EQ(place->capacity() == 0, c.prise) << "the room is taken by the layout made in it";
    }
}
