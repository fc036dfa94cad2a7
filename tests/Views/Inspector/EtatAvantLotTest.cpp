// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/EtatAvantLot.h"

#include "Models/Langues/FicheDeLangue.h"
#include "Models/Records/Photo.h"
#include "platform/Observation/ObservationRegistrar.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include "support/BibliothequeTemporaire.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

struct ASnapshotBeforeABatch : ::testing::Test, BibliothequeTemporaire {
    std::shared_ptr<Photo> nouvellePhoto(const QString& nom)
    {
        auto p = std::make_shared<Photo>(nom, u"/photos/"_s + nom, u"jpg"_s);
        contexte().insert(p);
        contexte().save();
        return p;
    }
    // The photo as stored, read by a context of its own.
    std::shared_ptr<Photo> enBase(const std::shared_ptr<Photo>& p)
    {
        lecteur = conteneur->nouveauContexte();
        const auto photos = lecteur->fetch<Photo>(QSet<QUuid>{p->identifier()});
        return photos.isEmpty() ? nullptr : photos.front();
    }
    std::unique_ptr<ModelContext> lecteur;
};

TEST_F(ASnapshotBeforeABatch, PutsBackAnAbsentDateAndTheDateUncertainty)
{
    const auto p = nouvellePhoto(u"a.jpg"_s);
    p->setDateIsUncertain(true);
    const EtatAvantLot avant = EtatAvantLot::capturer(*p);
    p->setDateTaken(QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
    p->setDateIsUncertain(false);
    p->setCity(u"Lyon"_s);
    p->setTagsEN({u"mer"_s});
    const EtatAvantLot apres = EtatAvantLot::capturer(*p);

    EXPECT_TRUE(EtatAvantLot::restaurer({{p->identifier(), avant}}, contexte()));
    EXPECT_EQ(p->dateTaken(), std::nullopt);
    EXPECT_TRUE(p->dateIsUncertain());
    EXPECT_EQ(p->city(), QString());
    EXPECT_TRUE(enBase(p)->tagsEN().isEmpty());

    EtatAvantLot::restaurer({{p->identifier(), apres}}, contexte());
    EXPECT_EQ(enBase(p)->dateTaken(), QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
    EXPECT_FALSE(p->dateIsUncertain());
    EXPECT_EQ(EtatAvantLot::capturer(*p), apres);
}

TEST_F(ASnapshotBeforeABatch, SkipsAPhotoRemovedSinceAndSavesTheOthers)
{
    const auto gardee = nouvellePhoto(u"a.jpg"_s);
    const auto retiree = nouvellePhoto(u"b.jpg"_s);
    const QHash<QUuid, EtatAvantLot> avant{{gardee->identifier(), EtatAvantLot::capturer(*gardee)},
        {retiree->identifier(), EtatAvantLot::capturer(*retiree)}};
    gardee->setCredit(u"AFP"_s);
    contexte().remove(retiree);
    contexte().save();

    EXPECT_TRUE(EtatAvantLot::restaurer(avant, contexte()));
    EXPECT_FALSE(contexte().hasChanges());
    EXPECT_EQ(enBase(gardee)->credit(), QString());
    EXPECT_EQ(enBase(retiree), nullptr);
}

TEST_F(ASnapshotBeforeABatch, LeavesEqualSheetsOfOtherLanguagesUnwrittenAndPutsBackDifferentOnesWhole)
{
    const auto p = nouvellePhoto(u"a.jpg"_s);
    p->setAutresLangues(FicheDeLangue::fusionnerDansAutresLangues(
        {u"Hafen"_s, u"Ein Hafen"_s, {u"Meer"_s}}, MetadataLanguage::allemand, {}));
    contexte().save();
    const EtatAvantLot avant = EtatAvantLot::capturer(*p);
    p->setTagsEN({u"sea"_s});

    bool ecrit = false;
    suivreLesChangements([&] { (void)p->autresLangues(); }, [&] { ecrit = true; });
    EtatAvantLot::restaurer({{p->identifier(), avant}}, contexte());
    EXPECT_FALSE(ecrit);
    EXPECT_TRUE(p->tagsEN().isEmpty());

    p->setTitreAllemand(u"Port"_s);
    EtatAvantLot::restaurer({{p->identifier(), avant}}, contexte());
    EXPECT_EQ(enBase(p)->titreAllemand(), u"Hafen"_s);
    EXPECT_EQ(p->motsClesAllemand(), QStringList{u"Meer"_s});
}

TEST_F(ASnapshotBeforeABatch, OfNoPhotoOnlySaves)
{
    const auto p = nouvellePhoto(u"a.jpg"_s);
    p->setNotes(u"en attente"_s);
    EXPECT_TRUE(EtatAvantLot::restaurer({}, contexte()));
    EXPECT_FALSE(contexte().hasChanges());
}

} // namespace
