// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/Import/FusionDeMotsCles.h"

#include "Models/Records/Photo.h"
#include "Models/Vocabulaires/MetadataLanguage.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks how proposed keywords merge into one language's list on a photo. Keywords recorded as
// manual or imported are protected: a plain merge writes them first, then the proposal up to a
// cap, and drops the rest. A replacing merge can also lift the protection. The fixture spells the
// same keyword "Boat" in English and "boat" among the manual ones, so every test also depends on
// case being ignored.
struct AKeywordMerge : ::testing::Test {
    Photo photo{u"a.jpg"_s, u"/p/a.jpg"_s, u"jpg"_s};

    void SetUp() override
    {
        photo.setTagsEN({u"sea"_s, u"Boat"_s, u"sunset"_s});
        photo.setManualTags({u"boat"_s});
    }
};

} // namespace

TEST_F(AKeywordMerge, putsTheProtectedKeywordsFirstAndDropsTheOnesNotProposedAgain)
{
    const struct {
        qsizetype plafond;
        // With room for ten, "boat" leads, "beach" and "sea" follow in proposal order, and
        // "sunset" goes because it was not proposed again.
        QStringList attendu;
    } cas[]{
        {10, {u"boat"_s, u"beach"_s, u"sea"_s}}, {1, {u"boat"_s}},
        {0, {u"boat"_s}}, // the cap never cuts a kept protected keyword
    };
    for (const auto& [plafond, attendu] : cas) {
        SCOPED_TRACE(plafond);
        // The merge changes the photo, so each case starts again from the fixture's lists.
        SetUp();
        fusionnerMotsCles(photo, {u"beach"_s, u"sea"_s}, MetadataLanguage::anglais, false, plafond, false, {});
        EXPECT_EQ(photo.tagsEN(), attendu);
        EXPECT_EQ(photo.manualTags(), QStringList{u"boat"_s});
    }
}

TEST_F(AKeywordMerge, writesAKeywordProtectedTwiceOnceAndRestrictsTheProposal)
{
    photo.setImportedTags({u"BOAT"_s});
    // The first two proposals become one once accents and case are set aside, and the blank one is
    // dropped.
    fusionnerMotsCles(photo, {u"Plage été"_s, u"plage ete"_s, u"  "_s}, MetadataLanguage::anglais, false, 10, true, {});
    EXPECT_EQ(photo.tagsEN(), (QStringList{u"boat"_s, u"Plage ete"_s}));
}

TEST_F(AKeywordMerge, thatReplacesUnprotectsOnlyTheKeywordsNoOtherLanguageHolds)
{
    // French "Boat" still holds the manual "boat", which stays protected; with no French keyword
    // the protection goes.
    const struct {
        QStringList francais;
        QStringList manuelsApres;
    } cas[]{
        {{u"Boat"_s}, {u"boat"_s}},
        {{}, {}},
    };
    for (const auto& [francais, manuelsApres] : cas) {
        SetUp();
        photo.setTagsFR(francais);
        fusionnerMotsCles(photo, {u"beach"_s}, MetadataLanguage::anglais, true, 10, false, {});
        EXPECT_EQ(photo.tagsEN(), QStringList{u"beach"_s});
        EXPECT_EQ(photo.manualTags(), manuelsApres);
    }
}

TEST_F(AKeywordMerge, thatReplacesWithAnEmptyProposalKeepsOnlyTheProtectedKeywords)
{
    // A blank proposal counts as empty, so even a replacing merge leaves "boat" and its protection
    // in place.
    fusionnerMotsCles(photo, {u" "_s}, MetadataLanguage::anglais, true, 10, true, {});
    EXPECT_EQ(photo.tagsEN(), QStringList{u"boat"_s});
    EXPECT_EQ(photo.manualTags(), QStringList{u"boat"_s});
}

TEST_F(AKeywordMerge, writesTheSheetOfASharedLanguageAndLeavesEnglishAlone)
{
    // "Boot" is neither protected nor proposed, so it goes, while "boat" matches the manual
    // keyword and stays first.
    photo.setMotsClesAllemand({u"Boot"_s, u"boat"_s});
    fusionnerMotsCles(photo, {u"Meer"_s}, MetadataLanguage::allemand, false, 10, false, {});
    EXPECT_EQ(photo.motsClesAllemand(), (QStringList{u"boat"_s, u"Meer"_s}));
    EXPECT_EQ(photo.tagsEN(), (QStringList{u"sea"_s, u"Boat"_s, u"sunset"_s}));
}
