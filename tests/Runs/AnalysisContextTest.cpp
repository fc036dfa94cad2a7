// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/AnalysisContext.h"

#include "Models/Langues/FicheDeLangue.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Runs/CategoriesProposees.h"
#include "platform/Defaults/UserDefaults.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks what AnalysisContext::pour gathers for the service from the settings, the photo and the
// run's language, and when lieuARevoirPour asks for the place to be checked. The fixture gives one
// photo French and English keywords and a German sheet, so changing the language argument alone
// shows which ones are read. Settings are written under a temporary folder, and each test builds
// its own fixture.
class AnAnalysisContext : public ::testing::Test {
protected:
    void SetUp() override
    {
        reglages.setCaptionMaxChars(180);
        reglages.setTargetTagCount(25);
        // The outer spaces here and in the note below are expected back untouched: pour passes
        // both texts on without trimming.
        reglages.setExtraInstructions(u"  Style sobre. "_s);

        photo->setDateTaken(QDateTime(QDate(2025, 7, 14), QTime(12, 0), Qt::UTC));
        photo->setLieuPrecis(u"Dune du Pilat"_s);
        photo->setCity(u"La Teste-de-Buch"_s);
        photo->setCountry(u"France"_s);
        photo->setCodePays(u"FR"_s);
        photo->setContextNote(u" Vu du sommet \n"_s);
        photo->setOrientationRaw(u"carre"_s);
        photo->setPrimaryCategory(u"medtop:15000000"_s);
        photo->setTagsFR({u"dune"_s, u"été"_s});
        photo->setTagsEN({u"dune"_s});
        photo->enregistrerFiche({u"Düne"_s, {}, {u"Düne"_s, u"Sommer"_s}}, MetadataLanguage::allemand);
    }
    // The interface language belongs to no fixture object, so it would carry over into the next
    // test if it were not put back.
    void TearDown() override { definirLangueCourante(LangueInterface::francais); }

    // Members are built in this order: the defaults need the folder's path, and the settings need
    // the defaults.
    QTemporaryDir dossier;
    UserDefaults defaults{dossier.filePath(u"defaults.json"_s)};
    AppSettings reglages{defaults, {u"fr-FR"_s}};
    std::shared_ptr<Photo> photo = std::make_shared<Photo>(u"a.jpg"_s, u"/a.jpg"_s, u"jpg"_s);
};

} // namespace

TEST_F(AnAnalysisContext, tellsTheServiceTheSettingsAndWhatThePhotoAlreadyHolds)
{
    definirLangueCourante(LangueInterface::anglais); // the date stays French, the orientation too
    AnalysisContext attendu;
    attendu.language = u"fr"_s;
    attendu.captionMaxChars = 180;
    attendu.targetTagCount = 25;
    attendu.extraInstructions = u"  Style sobre. "_s;
    attendu.categories = categoriesProposees();
    attendu.dateText = u"14 juillet 2025"_s;
    // Precise place, city and country are joined in that order. The region is unset and leaves no
    // empty part between commas.
    attendu.location = u"Dune du Pilat, La Teste-de-Buch, France"_s;
    attendu.city = u"La Teste-de-Buch"_s;
    attendu.country = u"France"_s;
    attendu.countryCode = u"FR"_s;
    attendu.contextNote = u" Vu du sommet \n"_s;
    // The photo stores the bare code; the context carries the code followed by its English label.
    attendu.imposedCategory = u"medtop:15000000 sport"_s;
    attendu.existingTags = {u"dune"_s, u"été"_s};
    attendu.orientation = u"Carré"_s;
    EXPECT_EQ(AnalysisContext::pour(*photo, reglages, MetadataLanguage::francais, false), attendu);
}

TEST_F(AnAnalysisContext, keepsTheCategoryAndKeywordsOfTheRunsLanguageOnlyWhenNotReplacing)
{
    // A known code gains its English label even for a German run, while free text such as
    // "Voyages" passes unchanged. When replacing, category and keywords both come out empty
    // although the photo holds them.
    const struct {
        const char* cas;
        MetadataLanguage langue;
        bool remplacer;
        QString categorie;
        QString imposee;
        QStringList motsCles;
    } cas[] = {
        {"German sheet", MetadataLanguage::allemand, false, u"medtop:20000053"_s, u"medtop:20000053 act of terror"_s,
            {u"Düne"_s, u"Sommer"_s}},
        {"English, a free category", MetadataLanguage::anglais, false, u"Voyages"_s, u"Voyages"_s, {u"dune"_s}},
        {"Spanish, nothing yet", MetadataLanguage::espagnol, false, u""_s, u""_s, {}},
        {"replacing", MetadataLanguage::francais, true, u"medtop:15000000"_s, u""_s, {}},
    };
    for (const auto& c : cas) {
        photo->setPrimaryCategory(c.categorie);
        const AnalysisContext contexte = AnalysisContext::pour(*photo, reglages, c.langue, c.remplacer);
        EXPECT_EQ(contexte.language, code(c.langue)) << c.cas;
        EXPECT_EQ(contexte.imposedCategory, c.imposee) << c.cas;
        EXPECT_EQ(contexte.existingTags, c.motsCles) << c.cas;
    }
}

TEST_F(AnAnalysisContext, leavesOutAnUncertainDateAndReadsAnUnknownShapeAsLandscape)
{
    // The date itself is still stored, so the flag alone must keep it out. The second half
    // reverses this: the flag is cleared but there is no date.
    photo->setDateIsUncertain(true);
    photo->setOrientationRaw(u""_s);
    AnalysisContext contexte = AnalysisContext::pour(*photo, reglages, MetadataLanguage::anglais, false);
    EXPECT_TRUE(contexte.dateText.isEmpty());
    EXPECT_EQ(contexte.orientation, u"Paysage"_s);

    photo->setDateIsUncertain(false);
    photo->setDateTaken(std::nullopt);
    photo->setOrientationRaw(u"panoramique"_s);
    contexte = AnalysisContext::pour(*photo, reglages, MetadataLanguage::anglais, false);
    EXPECT_TRUE(contexte.dateText.isEmpty());
    EXPECT_EQ(contexte.orientation, u"Panoramique"_s);
}

TEST_F(AnAnalysisContext, asksToCheckThePlaceOnlyWhenReplacingAKnownPlaceWithoutCoordinatesButWithANote)
{
    // The first row meets every condition and each later row breaks exactly one, so a failure
    // points to the condition that is no longer tested.
    const struct {
        const char* cas;
        bool remplacer;
        QString region;
        bool coordonnees;
        QString note;
        bool aRevoir;
    } cas[] = {
        {"all conditions", true, u"Bretagne"_s, false, u"Au port"_s, true},
        {"not replacing", false, u"Bretagne"_s, false, u"Au port"_s, false},
        {"no place", true, u""_s, false, u"Au port"_s, false},
        {"coordinates known", true, u"Bretagne"_s, true, u"Au port"_s, false},
        {"blank note", true, u"Bretagne"_s, false, u" \n\t"_s, false},
    };
    for (const auto& c : cas) {
        // The fixture's photo already has a city and a country, which would spoil the "no place"
        // row; each row starts from a blank photo.
        auto p = std::make_shared<Photo>(u"b.jpg"_s, u"/b.jpg"_s, u"jpg"_s);
        p->setRegion(c.region);
        p->setContextNote(c.note);
        if (c.coordonnees) {
            p->setLatitude(48.6);
            p->setLongitude(-2.0);
        }
        EXPECT_EQ(AnalysisContext::lieuARevoirPour(*p, c.remplacer), c.aRevoir) << c.cas;
        // The same answer must also reach the context that pour builds, not just the separate
        // function.
        EXPECT_EQ(AnalysisContext::pour(*p, reglages, MetadataLanguage::anglais, c.remplacer).lieuARevoir, c.aRevoir)
            << c.cas;
    }
}
