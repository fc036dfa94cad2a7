// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/ResumeEnTranches.h"

#include "Models/Langues/FicheDeLangue.h"
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/ActeurDeModele.h"

#include <QTest>

#include "support/BibliothequeTemporaire.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

using Photos = QList<std::shared_ptr<Photo>>;

// Photos just read from the store, whose rights and other languages are still in it: the ones
// the summary reads, several statements' worth of them, with and without those values.
struct ASummaryMadeInSlices : ::testing::Test, BibliothequeTemporaire {
    static constexpr int nombre = 3 * ResumeEnTranches::lectureGroupee + 5;

    ASummaryMadeInSlices()
    {
        // More than one read together, the last one short, with and without the values.
        const QByteArray allemand = FicheDeLangue::fusionnerDansAutresLangues(
            {u"Hafen"_s, QString(), {u"Hafen"_s}}, MetadataLanguage::allemand, {});
        for (int i = 0; i < nombre; ++i) {
            auto p = std::make_shared<Photo>(u"p%1.jpg"_s.arg(i), u"/photos/p%1.jpg"_s.arg(i), u"jpg"_s);
            p->setCity(u"Brest"_s);
            // The same text in two spellings of its accent (composed, decomposed).
            p->setRegion(i % 4 == 1 ? u"Finiste\u0300re"_s : u"Finist\u00e8re"_s);
            // A rights line all share but the photos without one, and a German sheet on most.
            if (i % 50 != 7)
                p->setCopyright(u"© Studio"_s);
            if (i % 40 != 3)
                p->setAutresLangues(allemand);
            p->setContactEmail(u"studio%1@exemple.fr"_s.arg(i % 2));
            // Keywords shared under two spellings, flags and days that differ on a few, files missing.
            // A word that holds another ("seaside"), and words that JSON escapes or that read as its
            // punctuation.
            if (i % 31 == 2)
                p->setTagsEN({u"seaside"_s, u"harbour"_s});
            else if (i % 3 == 0)
                p->setTagsEN({u"Harbour"_s, u"sea"_s, u"boat %1"_s.arg(i)});
            else
                p->setTagsEN({u"sea"_s, u"harbour"_s});
            p->setTagsFR({u"mer"_s, u"port, \"vieux\""_s, u"bateau à quai"_s});
            p->setModelRelease(i % 70 != 9);
            p->setEditorialOnly(true);
            p->setDateTaken(QDateTime(QDate(2024, 5, 17), QTime(6 + i % 12, 0), Qt::UTC));
            p->setDateIsUncertain(i == nombre - 2);
            p->setFileIsMissing(i % 45 == 4);
            contexte().insert(p);
        }
        contexte().save();
        rouvrir();
    }

    // In another order than the store's.
    static Photos lire(ModelContext& contexte) { return contexte.fetch<Photo>(TriDeRecherche{u"fileName"_s, true}); }

    // Whether `a` and `b` hold the same values, their missing photos compared by identifier: they may
    // be objects of two containers.
    static bool memesValeurs(ResumeDuLot a, const ResumeDuLot& b)
    {
        const auto identifiants = [](const QSet<const Photo*>& photos) {
            QSet<QUuid> ids;
            for (const Photo* photo : photos)
                ids.insert(photo->identifier());
            return ids;
        };
        if (identifiants(a.introuvables) != identifiants(b.introuvables))
            return false;
        a.introuvables = b.introuvables;
        return a.memesValeurs(b);
    }

    // The summary, and whether `lecteur` made it.
    static std::optional<ResumeDuLot> enTranches(
        const Photos& photos, ActeurDeModele* lecteur = nullptr, bool* faitAilleurs = nullptr)
    {
        std::optional<ResumeDuLot> resultat;
        ResumeEnTranches tranches(
            photos, [&](ResumeDuLot resume) { resultat = std::move(resume); }, lecteur);
        if (!QTest::qWaitFor([&] { return resultat.has_value(); }, 60000))
            return std::nullopt;
        if (faitAilleurs != nullptr)
            *faitAilleurs = tranches.faitAilleurs();
        return resultat;
    }
};

} // namespace

TEST_F(ASummaryMadeInSlices, OfPhotosJustReadGivesWhatTheSummaryAtOnceGivesOfThePhotosReadOneByOne)
{
    auto autre = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(chemin));
    const Photos unParUn = lire(autre->mainContext());
    const ResumeDuLot attendu = ResumeDuLot::resumer(unParUn);
    // The case covered: values some photos lack.
    ASSERT_EQ(attendu.differe(&Photo::copyright), std::optional<bool>(true));

    for (const int sansLesPremieres : {0, 1}) {
        SCOPED_TRACE(sansLesPremieres);
        // Read anew: nothing kept out of memory is read yet.
        auto neuf = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(chemin));
        Photos photos = lire(neuf->mainContext());
        ASSERT_EQ(photos.size(), nombre);
        photos.remove(0, sansLesPremieres);
        Photos temoins = unParUn;
        temoins.remove(0, sansLesPremieres);
        const std::optional<ResumeDuLot> resume = enTranches(photos);
        ASSERT_TRUE(resume.has_value());
        EXPECT_TRUE(memesValeurs(*resume, ResumeDuLot::resumer(temoins)));
        EXPECT_EQ(resume->commune.signature(), ResumeDuLot::resumer(temoins).commune.signature());
        EXPECT_EQ(resume->autres.value(MetadataLanguage::allemand).titre, std::nullopt);
        EXPECT_EQ(resume->commune.ville, u"Brest"_s);
    }
}

TEST_F(ASummaryMadeInSlices, FromTheStoredRowsOnAnotherThreadGivesWhatTheSummaryOfThePhotosGives)
{
    for (const int sansLesPremieres : {0, 1, 4}) {
        SCOPED_TRACE(sansLesPremieres);
        auto neuf = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(chemin));
        ActeurDeModele lecteur(neuf, u"test.resume"_s);
        Photos photos = lire(neuf->mainContext());
        photos.remove(0, sansLesPremieres);
        bool faitAilleurs = false;
        const std::optional<ResumeDuLot> resume = enTranches(photos, &lecteur, &faitAilleurs);
        ASSERT_TRUE(resume.has_value());
        EXPECT_TRUE(faitAilleurs);
        // Made from the same objects, so that the missing photos are the same objects.
        const ResumeDuLot attendu = ResumeDuLot::resumer(photos);
        EXPECT_TRUE(resume->memesValeurs(attendu));
        EXPECT_EQ(resume->commune.signature(), attendu.commune.signature());
        // What the rows hold, as the photos read it; the missing ones as the selection's objects.
        QSet<const Photo*> manquantes;
        for (const auto& photo : std::as_const(photos))
            if (photo->fileIsMissing())
                manquantes.insert(photo.get());
        EXPECT_FALSE(manquantes.isEmpty());
        EXPECT_EQ(resume->introuvables, manquantes);
        EXPECT_EQ(resume->motsClesEN, attendu.motsClesEN);
        EXPECT_EQ(resume->motsClesEN.size(), 1);
        EXPECT_EQ(resume->motsClesFR, (QStringList{u"mer"_s, u"port, \"vieux\""_s, u"bateau à quai"_s}));
        EXPECT_EQ(resume->booleens, attendu.booleens);
        EXPECT_TRUE(resume->jour.differents);
        EXPECT_EQ(resume->commune.ville, u"Brest"_s);
        EXPECT_EQ(resume->differe(&Photo::region), std::optional<bool>(false));
    }
}

TEST_F(ASummaryMadeInSlices, ReadsAChangeNotSavedYetFromThePhotosNotFromTheRows)
{
    auto neuf = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(chemin));
    ActeurDeModele lecteur(neuf, u"test.resume"_s);
    const Photos photos = lire(neuf->mainContext());
    photos.at(nombre / 2)->setCity(u"Quimper"_s);
    bool faitAilleurs = true;
    const std::optional<ResumeDuLot> resume = enTranches(photos, &lecteur, &faitAilleurs);
    ASSERT_TRUE(resume.has_value());
    EXPECT_FALSE(faitAilleurs);
    EXPECT_EQ(resume->differe(&Photo::city), std::optional<bool>(true));
    EXPECT_TRUE(resume->memesValeurs(ResumeDuLot::resumer(photos)));
}
