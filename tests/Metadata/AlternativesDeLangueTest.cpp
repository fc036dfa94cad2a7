// SPDX-License-Identifier: GPL-3.0-or-later
#include "Metadata/AlternativesDeLangue.h"

#include "platform/Conteneurs/PaquetXMP.h"
#include "Metadata/EditorialPayload.h"
#include "Models/Reglages/JeuDeChamps.h"
#include "support/ImagesDeTest.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using XMPSidecar::Traductions;

namespace {

// Follows caption and title texts from per-language records to the language alternatives of an XMP
// packet inside a JPEG. The first tests build the lists to write and mark which older entries may
// be dropped because they are our own earlier text. The later ones compare such a plan with a real
// image and patch it, checking that equal content leaves the bytes alone and that an impossible
// patch is refused. Reading back with ExifTool confirms the result independently.
const QString titre = u"dc:title"_s;
const QString description = u"dc:description"_s;
// The first flag reduces text to ASCII and the last one turns it to upper case; both are off here,
// so texts pass through without those changes.
const ReglesDeTexte sansRegle{false, {}, false};

JeuDeChamps jeuAvec(const QList<ChampXMP>& champs)
{
    return JeuDeChamps(u"t"_s, champs, LangueEcrite(), u"/"_s);
}

TEST(AlternativesParLangue, giveOneEntryPerLanguageWithItsCodeAndMarkTheExplicitTitles)
{
    // Each record holds title, description and keywords, in that order. French has no title and
    // German has just spaces as its description, which are the two cases the expectations below
    // turn on.
    FichesParLangue fiches{
        {MetadataLanguage::anglais, {u"Harbour"_s, u"Boats in the harbour"_s, {}}},
        {MetadataLanguage::francais, {{}, u"Bateaux au port"_s, {}}},
        {MetadataLanguage::allemand, {{}, u"   "_s, {}}},
        {MetadataLanguage::chinois, {u"港口"_s, u"港口的船"_s, {}}},
    };
    const auto listes = alternativesParLangue(fiches, JeuDeChamps::parDefaut(), sansRegle);
    // German is absent because a blank description counts as none. Chinese is written under the
    // tag zh-Hans.
    EXPECT_EQ(listes.descriptions,
        (Traductions{
            {u"en"_s, u"Boats in the harbour"_s}, {u"fr"_s, u"Bateaux au port"_s}, {u"zh-Hans"_s, u"港口的船"_s}}));
    // French still gets a title, derived from its description "Bateaux au port".
    EXPECT_EQ(listes.titres,
        (Traductions{{u"en"_s, u"Harbour"_s}, {u"fr"_s, u"Bateaux au port"_s}, {u"zh-Hans"_s, u"港口"_s}}));
    // The derived French title is not explicit, so fr is missing from this set although it is in
    // the title list.
    EXPECT_EQ(listes.titresExplicites, (QSet<QString>{u"en"_s, u"zh-Hans"_s}));
}

TEST(AlternativesParLangue, leaveOutAPropertyThatIsNotTickedAndPrepareUnderTheRules)
{
    FichesParLangue fiches{{MetadataLanguage::francais, {u"Été"_s, u"Café crème"_s, {}}}};
    // Just the caption is ticked, so the title "Été" must vanish from both title results. The
    // rules act in turn on the caption: "Café crème" becomes "Cafe creme" in ASCII, then "CAFE
    // CREME".
    const auto listes = alternativesParLangue(fiches, jeuAvec({ChampXMP::legende}), {true, {}, true});
    EXPECT_EQ(listes.descriptions, (Traductions{{u"fr"_s, u"CAFE CREME"_s}}));
    EXPECT_TRUE(listes.titres.isEmpty());
    EXPECT_TRUE(listes.titresExplicites.isEmpty());
}

EditorialPayload recordAvecLegendeFR(const QString& legende)
{
    EditorialPayload precedent;
    precedent.captionFR = legende;
    return precedent;
}

TEST(AlternativesPerimees, markOnlyOurOwnEarlierTextOfALanguageThatNoLongerHasOne)
{
    // Four entries probe the match: our French text, the same in upper case under another spelling
    // of the tag, the same text under a regional tag, and an English text whose language is still
    // in use.
    const AlternativesParPropriete existantes{{description,
        {{u"fr"_s, u"Vieux port"_s}, {u"FR"_s, u"VIEUX PORT"_s}, {u"fr-CA"_s, u"Vieux port"_s},
            {u"en"_s, u"Old harbour"_s}}}};
    const FichesParLangue fiches{{MetadataLanguage::anglais, {{}, u"Old harbour"_s, {}}}};
    struct Cas {
        const char* nom;
        std::optional<EditorialPayload> precedent;
        FichesParLangue fiches;
        QMap<QString, QSet<QString>> attendu;
    };
    // An entry is marked when its language has no text now and its content matches the earlier
    // record. Without a record nothing can be shown to be ours, a new French caption keeps the
    // language in use, and "Autre chose" doesn't match what the file holds.
    const QList<Cas> cas{
        {"no earlier record", std::nullopt, fiches, {}},
        {"caption cleared", recordAvecLegendeFR(u"Vieux port"_s), fiches, {{description, {u"fr"_s}}}},
        {"French caption still there", recordAvecLegendeFR(u"Vieux port"_s),
            {{MetadataLanguage::francais, {{}, u"Nouveau"_s, {}}}}, {}},
        {"a text we never wrote", recordAvecLegendeFR(u"Autre chose"_s), fiches, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // "FR" with its upper-cased text is ours too (its tag comes out lower-cased); "fr-CA" is
        // not an exact tag and stays.
        EXPECT_EQ(
            alternativesPerimees(existantes, c.precedent, c.fiches, JeuDeChamps::parDefaut(), sansRegle), c.attendu);
    }
}

QByteArray jpegAvecAlternatives()
{
    // "Hafen " ends with a space and the French description spells its é as e plus a combining
    // accent. Both differ in bytes, but not in meaning, from the plans used below.
    return ImagesDeTest::image(u"jpg"_s,
        {u"-XMP-dc:Title=Harbour"_s, u"-XMP-dc:Title-de=Hafen "_s, u"-XMP-dc:Description=Boats"_s,
            u"-XMP-dc:Description-fr=Cafe\u0301"_s, u"-XMP-dc:Rights=Moi"_s});
}

TEST(AppliquerLePlan, patchesOnlyDifferingPropertiesAndIgnoresSpacesAndComposition)
{
    const QByteArray jpeg = jpegAvecAlternatives();
    // "Hafen" without the space and "Café" with a single é character must compare equal to the
    // image, so nothing is patched and the very same bytes come back.
    const AlternativesParPropriete memes{{titre, {{u"de"_s, u"Hafen"_s}}}, {description, {{u"fr"_s, u"Café"_s}}}};
    EXPECT_EQ(alternativesDifferentes(jpeg, u"public.jpeg"_s, memes), QStringList());
    EXPECT_EQ(appliquerLePlan(jpeg, u"public.jpeg"_s, memes), jpeg);

    const AlternativesParPropriete nouveau{
        {titre, {{u"de"_s, u"Hafen"_s}, {u"zh-Hans"_s, u"港口"_s}}}, {description, {{u"fr"_s, u"Café"_s}}}};
    // The added Chinese title makes dc:title differ; dc:description, equal apart from its
    // composition, must stay off the list.
    EXPECT_EQ(alternativesDifferentes(jpeg, u"public.jpeg"_s, nouveau), QStringList{titre});
    const auto patche = appliquerLePlan(jpeg, u"public.jpeg"_s, nouveau);
    ASSERT_TRUE(patche);
    EXPECT_EQ(ImagesDeTest::lireAvecExiftool(*patche, u"jpg"_s, u"XMP-dc:Title-zh-Hans"_s), u"港口"_s);
    EXPECT_EQ(ImagesDeTest::lireAvecExiftool(*patche, u"jpg"_s, u"XMP-dc:Title-de"_s), u"Hafen"_s);
    // The rights text was not in the plan, so it has to survive the patch of its neighbours.
    EXPECT_EQ(ImagesDeTest::lireAvecExiftool(*patche, u"jpg"_s, u"XMP-dc:Rights"_s), u"Moi"_s);
}

TEST(AppliquerLePlan, refusesWhenThePacketCannotBePatchedOrFound)
{
    const QByteArray jpeg = jpegAvecAlternatives();
    // dc:subject holds a bag: the text patch does not apply.
    const AlternativesParPropriete sujet{{u"dc:subject"_s, {{u"en"_s, u"x"_s}}}};
    EXPECT_FALSE(appliquerLePlan(jpeg, u"public.jpeg"_s, sujet));
    const QByteArray sansPaquet = ImagesDeTest::image(u"jpg"_s);
    // There is a text to write but no packet to put it in, so the plan is refused.
    EXPECT_FALSE(appliquerLePlan(sansPaquet, u"public.jpeg"_s, {{titre, {{u"en"_s, u"x"_s}}}}));
    // A property with no alternatives asks for nothing, so even an image without a packet is
    // returned unchanged.
    EXPECT_EQ(appliquerLePlan(sansPaquet, u"public.jpeg"_s, {{titre, {}}}), sansPaquet);
}

} // namespace
