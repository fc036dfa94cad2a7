// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Photos/CompletudeDesChamps.h"
#include "Models/Langues/FicheDeLangue.h"
#include "Models/Records/Photo.h"
#include "Models/Vocabulaires/MetadataLanguage.h"

#include <gtest/gtest.h>

namespace {

// A photo described in French, with both categories and no place.
struct AFrenchDescription : ::testing::Test {
    Photo photo{QStringLiteral("a.jpg"), QStringLiteral("/p/a.jpg"), QStringLiteral("jpg")};
    // Also called by hand inside the tests to restore the description. It resets only these five
    // properties, so anything else a test sets, such as the place, remains.
    void SetUp() override
    {
        photo.setTitreFR(QStringLiteral("Marché"));
        photo.setCaptionFR(QStringLiteral("Un marché le matin"));
        photo.setTagsFR({QStringLiteral("marché")});
        photo.setPrimaryCategory(QStringLiteral("medtop:20000568"));
        photo.setSecondaryCategory(QStringLiteral("medtop:20000569"));
    }
};

} // namespace

TEST_F(AFrenchDescription, isCompleteWithoutAnyPlaceButOnlyInItsOwnLanguage)
{
    // The categories are shared by all languages, so English and German fail here only for want of
    // their own title, caption and keywords.
    EXPECT_TRUE(estComplete(photo, MetadataLanguage::francais));
    EXPECT_FALSE(estComplete(photo, MetadataLanguage::anglais));
    EXPECT_FALSE(estComplete(photo, MetadataLanguage::allemand));

    // Once a full German sheet is merged in, the categories already present are enough to complete
    // that language too.
    photo.setAutresLangues(FicheDeLangue::fusionnerDansAutresLangues(
        {QStringLiteral("Markt"), QStringLiteral("Ein Markt"), {QStringLiteral("Markt")}}, MetadataLanguage::allemand,
        {}));
    EXPECT_TRUE(estComplete(photo, MetadataLanguage::allemand));
}

TEST_F(AFrenchDescription, needsEachPartOfItsSheetAndBothCategories)
{
    const std::function<void(Photo&)> retraits[] = {
        [](Photo& p) { p.setTitreFR({}); },
        [](Photo& p) { p.setCaptionFR({}); },
        [](Photo& p) { p.setTagsFR({}); },
        [](Photo& p) { p.setPrimaryCategory({}); },
        [](Photo& p) { p.setSecondaryCategory({}); },
    };
    for (const auto& retirer : retraits) {
        // Puts back what the previous pass removed. Without it, every pass after the first would
        // fail because of the earlier removal and prove nothing about its own.
        SetUp();
        retirer(photo);
        EXPECT_FALSE(estComplete(photo, MetadataLanguage::francais));
    }
    // Nothing is trimmed: spaces are text.
    SetUp();
    photo.setTitreFR(QStringLiteral("  "));
    EXPECT_TRUE(estComplete(photo, MetadataLanguage::francais));
}

TEST_F(AFrenchDescription, needsACoherentPlace)
{
    struct Cas {
        const char* ville;
        const char* region;
        const char* pays;
        const char* code;
        bool complete;
    };
    // The rows show how the parts depend on each other: a city needs its region, country and code;
    // a country needs its code, but no city or region; a region may stand alone.
    const Cas cas[] = {
        {"Lyon", "", "", "", false},
        {"Lyon", "Auvergne-Rhône-Alpes", "France", "", false},
        {"Lyon", "", "France", "FR", false},
        {"Lyon", "Auvergne-Rhône-Alpes", "France", "FR", true},
        {"", "", "France", "FR", true},
        {"", "", "France", "", false},
        {"", "Auvergne-Rhône-Alpes", "", "", true},
    };
    // Each pass overwrites all four parts, empty ones included, so no place leaks from one row
    // into the next.
    for (const auto& c : cas) {
        photo.setCity(QString::fromUtf8(c.ville));
        photo.setRegion(QString::fromUtf8(c.region));
        photo.setCountry(QString::fromUtf8(c.pays));
        photo.setCodePays(QString::fromUtf8(c.code));
        EXPECT_EQ(estComplete(photo, MetadataLanguage::francais), c.complete)
            << c.ville << "|" << c.region << "|" << c.pays << "|" << c.code;
    }
}
