// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/ResumeEnTranches.h"

#include "Models/Langues/FicheDeLangue.h"
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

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
            // A rights line all share but the photos without one, and a German sheet on most.
            if (i % 50 != 7)
                p->setCopyright(u"© Studio"_s);
            if (i % 40 != 3)
                p->setAutresLangues(allemand);
            p->setContactEmail(u"studio%1@exemple.fr"_s.arg(i % 2));
            contexte().insert(p);
        }
        contexte().save();
        rouvrir();
    }

    // In another order than the store's.
    static Photos lire(ModelContext& contexte) { return contexte.fetch<Photo>(TriDeRecherche{u"fileName"_s, true}); }

    static std::optional<ResumeDuLot> enTranches(const Photos& photos)
    {
        std::optional<ResumeDuLot> resultat;
        ResumeEnTranches tranches(photos, [&](ResumeDuLot resume) { resultat = std::move(resume); });
        if (!QTest::qWaitFor([&] { return resultat.has_value(); }, 60000))
            return std::nullopt;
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
        EXPECT_TRUE(resume->memesValeurs(ResumeDuLot::resumer(temoins)));
        EXPECT_EQ(resume->commune.signature(), ResumeDuLot::resumer(temoins).commune.signature());
        EXPECT_EQ(resume->autres.value(MetadataLanguage::allemand).titre, std::nullopt);
        EXPECT_EQ(resume->commune.ville, u"Brest"_s);
    }
}
