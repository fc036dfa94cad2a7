// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "platform/Store/LigneLue.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include "support/BibliothequeTemporaire.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Qt::StringLiterals;

// More rows than are looked up one by one, with a text, a text list and bytes large enough to be
// kept in the support folder on a few; one row deleted.
struct StoredRowsWalked : ::testing::Test, BibliothequeTemporaire {
    static constexpr int nombre = 700;
    std::vector<qint64> lignes;

    StoredRowsWalked()
    {
        QList<std::shared_ptr<Photo>> photos;
        for (int i = 0; i < nombre; ++i) {
            auto p = std::make_shared<Photo>(u"p%1.jpg"_s.arg(i), u"/photos/p%1.jpg"_s.arg(i), u"jpg"_s);
            p->setCity(i % 2 == 0 ? u"Brest"_s : u"Morlaix %1"_s.arg(i));
            p->setTagsEN({u"sea"_s, u"n%1"_s.arg(i)});
            // With 700 rows this gives seven large thumbnails, at 1, 101 and so on up to 601, each
            // filled with its own letter from 'a' to 'g'.
            if (i % 100 == 1)
                p->setThumbnailData(QByteArray(150 * 1024, char('a' + i / 100)));
            contexte().insert(p);
            photos.append(p);
        }
        contexte().save();
        // Row numbers are read after the save, since an unsaved record has only a temporary
        // identifier. The deleted photo keeps its place, so lignes[i] stays the row of photo i.
        for (const auto& photo : std::as_const(photos))
            lignes.push_back(photo->persistentModelID().ligne);
        // Its row is gone.
        contexte().remove(photos.at(effacee));
        contexte().save();
    }

    static constexpr int effacee = 3;

    struct Lue {
        qint64 ligne;
        QString ville;
        QStringList motsCles;
        qsizetype vignette;
        friend bool operator==(const Lue&, const Lue&) = default;
    };

    std::vector<Lue> parcourir(const std::vector<qint64>& demandees, int auPlus = nombre)
    {
        std::vector<Lue> lues;
        contexte().parcourirLesLignes(
            Photo::entite(), {u"city"_s, u"tagsEN"_s, u"thumbnailData"_s}, demandees, [&](LigneLue& ligne) {
                // Values are read by their position in the list of names passed above: 0 is the
                // city, 1 the tags, 2 the thumbnail.
                lues.push_back({ligne.ligne(), ligne.valeur(0).toString(), ligne.valeur(1).toStringList(),
                    ligne.valeur(2).toByteArray().size()});
                // The row is kept before the count is tested, so auPlus = 3 ends the walk on the
                // third call with three rows.
                return int(lues.size()) < auPlus;
            });
        return lues;
    }

    // Rebuilds photo i from the formulas of the constructor, so the two must change together.
    // Photo 101 gives "Morlaix 101", the tags sea and n101, and 153600 bytes. It knows nothing of
    // the deletion; callers skip effacee themselves.
    Lue attendue(int i) const
    {
        return {lignes[size_t(i)], i % 2 == 0 ? u"Brest"_s : u"Morlaix %1"_s.arg(i), {u"sea"_s, u"n%1"_s.arg(i)},
            i % 100 == 1 ? 150 * 1024 : 0};
    }
};

} // namespace

TEST_F(StoredRowsWalked, GivesTheRowsAskedInTheirOrderWithTheirValuesAndPassesOverTheMissingOnes)
{
    const qint64 absente = lignes.back() + 1000;
    struct Cas {
        const char* nom;
        std::vector<int> photos;
    };
    std::vector<int> presqueToutes;
    // Leaves out one row in seven, so 600 are asked for. Photo 3, the deleted one, is among them,
    // hence 599 expected.
    for (int i = 0; i < nombre; ++i)
        if (i % 7 != 5)
            presqueToutes.push_back(i);
    const Cas cas[] = {
        {"a few, looked up", {1, 2, effacee, 101, 650}},
        {"many, in one walk", presqueToutes},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::vector<qint64> demandees;
        std::vector<Lue> attendues;
        for (const int i : c.photos) {
            demandees.push_back(lignes[size_t(i)]);
            if (i != effacee)
                attendues.push_back(attendue(i));
        }
        // Rows that are not in the store: one deleted, among the others, and one after the last.
        demandees.push_back(absente);
        EXPECT_EQ(parcourir(demandees), attendues);
    }
}

TEST_F(StoredRowsWalked, StopsWhenTheVisitorSaysSoAndReadsNothingForNoRow)
{
    EXPECT_EQ(parcourir(lignes, 3).size(), 3U);
    // An empty list asks for no row; it must not be taken as "no filter".
    EXPECT_TRUE(parcourir({}).empty());
}

TEST_F(StoredRowsWalked, ReadsWhatIsStoredNotTheChangesPendingInItsContext)
{
    auto photo = contexte().fetch<Photo>().value(0);
    ASSERT_TRUE(photo);
    photo->setCity(u"Quimper"_s);
    // The new city is never saved. The final check needs the fetched photo to be an even one,
    // whose stored city is Brest.
    const std::vector<Lue> lues = parcourir({photo->persistentModelID().ligne});
    ASSERT_EQ(lues.size(), 1U);
    EXPECT_EQ(lues.front().ville, u"Brest"_s);
}
