// SPDX-License-Identifier: GPL-3.0-or-later
#include "Runs/AnalysisCoordinator.h"

#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "Models/Reglages/AppSettings.h"
#include "Service/PVAccount.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Keychain/RangementEnMemoire.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "support/HorlogeFactice.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A result written into a photo of a library in memory, by a coordinator whose run never starts.
class AnAppliedResult : public ::testing::Test {
protected:
    // Inserts a record without saving it. The path need not lead to a file, since the result is
    // written directly and no image is read.
    std::shared_ptr<Photo> photo()
    {
        auto p = std::make_shared<Photo>(u"a.jpg"_s, u"/photos/a.jpg"_s, u"jpg"_s);
        conteneur->mainContext().insert(p);
        return p;
    }
    // Writes a result as a French one, without any request. The choice to replace is state of the
    // coordinator and not an argument of appliquerLeResultat(), so it has to be set before each
    // call.
    void appliquer(Photo& p, const AnalysisResult& resultat, bool remplacer, const QString& interdits = {})
    {
        coordinateur->setRemplacerDuLot(remplacer);
        coordinateur->appliquerLeResultat(resultat, p, MetadataLanguage::francais, false, interdits, false, conteneur);
    }
    // A result with just a French title, caption and two tags; the tests add the other fields they
    // are about.
    static AnalysisResult resultat(const QString& legende = u"Légende du service"_s)
    {
        AnalysisResult r;
        r.fiches.insert(MetadataLanguage::francais, {u"Titre du service"_s, legende, {u"pont"_s, u"rivière"_s}});
        return r;
    }

    QTemporaryDir dossier;
    UserDefaults defaults{dossier.filePath(u"defaults.json"_s)};
    AppSettings reglages{defaults, {u"fr-FR"_s}};
    RangementEnMemoire trousseau;
    // The address is empty because no run starts here, so the account has no service to reach.
    PVAccount compte{defaults, trousseau, [] { return QUrl(); }};
    HorlogeFactice horloge;
    std::shared_ptr<ModelContainer> conteneur
        = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::memoire());
    std::shared_ptr<AnalysisCoordinator> coordinateur
        = std::make_shared<AnalysisCoordinator>(AnalysisCoordinator::analyseDuLot(), reglages, compte, horloge);
};

} // namespace

// Three photos, three rules: without replacing, the user's caption stays while the missing title
// is filled in; with replacing, the service's caption wins; and a caption that cleaning would
// empty is kept.
TEST_F(AnAppliedResult, keepsTheUsersTextsUnlessReplacingAndNeverWritesACleanedTextAsEmpty)
{
    const auto gardee = photo();
    gardee->setCaptionFR(u"Ma légende"_s);
    gardee->setManualTags({u"Famille"_s});
    gardee->setTagsFR({u"famille"_s, u"vieux"_s});
    appliquer(*gardee, resultat(), false);
    EXPECT_EQ(gardee->captionFR(), u"Ma légende"_s);
    EXPECT_EQ(gardee->titreFR(), u"Titre du service"_s);
    // The manual tag stays first in the user's spelling and absorbs "famille"; "vieux", which is
    // not manual, gives way to the service's tags.
    EXPECT_EQ(gardee->tagsFR(), (QStringList{u"Famille"_s, u"pont"_s, u"rivière"_s}));

    const auto remplacee = photo();
    remplacee->setCaptionFR(u"Ma légende"_s);
    appliquer(*remplacee, resultat(), true);
    EXPECT_EQ(remplacee->captionFR(), u"Légende du service"_s);

    const auto interdite = photo();
    // Removing the forbidden "#" from " ### " would leave nothing, so the text is written trimmed
    // but otherwise whole.
    appliquer(*interdite, resultat(u" ### "_s), false, u"#"_s);
    EXPECT_EQ(interdite->captionFR(), u"###"_s);
}

TEST_F(AnAppliedResult, attachesASecondLevelCategoryOnlyToItsOwnBranch)
{
    // The same second-level topic is refused under medtop:16000000 and accepted under
    // medtop:01000000. A free text primary has no branch to contradict, so the topic is accepted
    // there too.
    const struct {
        const char* cas;
        QString principale;
        QString secondaireProposee;
        QString secondaireAttendue;
    } cas[] = {
        {"another branch", u"medtop:16000000"_s, u"medtop:20000002"_s, u""_s},
        {"its own branch", u"medtop:01000000"_s, u"medtop:20000002"_s, u"medtop:20000002"_s},
        {"a first-level topic under a topic", u"medtop:01000000"_s, u"medtop:16000000"_s, u""_s},
        {"a free text primary", u"Voyage"_s, u"medtop:20000002"_s, u"medtop:20000002"_s},
    };
    for (const auto& c : cas) {
        const auto p = photo();
        p->setPrimaryCategory(c.principale);
        AnalysisResult r = resultat();
        // The service proposes another primary than the one present. As nothing is replaced, the
        // present one stays, and the secondary is judged against it and not against this proposal.
        r.primaryCategory = u"medtop:04000000"_s;
        r.secondaryCategory = c.secondaireProposee;
        appliquer(*p, r, false);
        EXPECT_EQ(p->primaryCategory(), c.principale) << c.cas;
        EXPECT_EQ(p->secondaryCategory(), c.secondaireAttendue) << c.cas;
    }
}

TEST_F(AnAppliedResult, keepsACountTheUserSetAndNeverClearsAFlag)
{
    // A count of "deux" stands against the service's "trois", whereas "aucune" and "beaucoup" give
    // way to it.
    const struct {
        QString avant;
        PeopleCount attendu;
    } cas[] = {{u"deux"_s, PeopleCount::deux}, {u"aucune"_s, PeopleCount::trois}, {u"beaucoup"_s, PeopleCount::trois}};
    for (const auto& c : cas) {
        const auto p = photo();
        p->setPeopleCountRaw(c.avant);
        // The result says nothing of this flag, which must stay raised, while the plate flag it
        // does carry is added.
        p->setVisageIdentifiable(true);
        AnalysisResult r = resultat();
        r.peopleCount = PeopleCount::trois;
        r.plaqueIdentifiable = true;
        appliquer(*p, r, false);
        EXPECT_EQ(p->peopleCount(), c.attendu) << c.avant.toStdString();
        EXPECT_TRUE(p->visageIdentifiable());
        EXPECT_TRUE(p->plaqueIdentifiable());
    }
}

TEST_F(AnAppliedResult, reviewsAPlaceOnlyWhenTheServiceNamesAnotherOne)
{
    // LYON and Lyon count as the same city: the user's spelling stays, and the region and country
    // are filled in. Genève is another place, so the city changes along with them.
    const struct {
        const char* cas;
        QString lieuPropose;
        QString ville, region, pays, code;
    } cas[] = {
        {"the same city in capitals", u"LYON"_s, u"Lyon"_s, u"Auvergne-Rhône-Alpes"_s, u"France"_s, u"FR"_s},
        {"another city", u"Genève"_s, u"Genève"_s, u"Genève"_s, u"Suisse"_s, u"CH"_s},
    };
    for (const auto& c : cas) {
        const auto p = photo();
        p->setCity(u"Lyon"_s);
        p->setContextNote(u"Vu depuis la colline"_s);
        AnalysisResult r = resultat();
        r.suggestedLocation = c.lieuPropose;
        r.region = c.lieuPropose == u"LYON" ? u"Auvergne-Rhône-Alpes"_s : u"Genève"_s;
        // The result carries no country code; the FR and CH expected below have to come from the
        // country's name.
        r.country = c.lieuPropose == u"LYON" ? u"France"_s : u"Suisse"_s;
        appliquer(*p, r, true);
        EXPECT_EQ(p->city(), c.ville) << c.cas;
        EXPECT_EQ(p->region(), c.region) << c.cas;
        EXPECT_EQ(p->country(), c.pays) << c.cas;
        EXPECT_EQ(p->codePays(), c.code) << c.cas;
    }

    // Without replacing, the empty country is filled in, but the code already there is not
    // recomputed from it.
    const auto gardee = photo();
    gardee->setCity(u"Lyon"_s);
    gardee->setCodePays(u"XX"_s);
    AnalysisResult r = resultat();
    r.country = u"France"_s;
    appliquer(*gardee, r, false);
    EXPECT_EQ(gardee->country(), u"France"_s);
    EXPECT_EQ(gardee->codePays(), u"XX"_s) << "a country code present stays";
}
