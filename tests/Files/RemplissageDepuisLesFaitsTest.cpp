// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/Import/RemplissageDepuisLesFaits.h"
#include "Files/Import/PlacementDesLangues.h"

#include "Metadata/EditorialPayload.h"
#include "Metadata/TitresDerives.h"
#include "Models/Langues/FicheDeLangue.h"
#include "Models/Records/Photo.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace IFS = ImageFileService;

namespace {

// Checks how facts read from an image file, its standard fields and the application's own record,
// end up in a Photo. Tests fill `faits`, run remplirDepuisLesFaits through remplir() or directly,
// then read the photo back; the usage terms are also tested through appliquerLesTermesDUsage
// alone. `faits` and `photo` live for a whole test, so a table of cases either builds a new photo
// for each row or relies on the fill replacing the earlier value.
struct APhotoFilledFromFileFacts : ::testing::Test {
    Photo photo{u"IMG_1.jpg"_s, u"/p/IMG_1.jpg"_s, u"jpg"_s};
    IFS::FileFacts faits;

    void remplir() { remplirDepuisLesFaits(faits, u"IMG_1.jpg"_s, photo); }
    // Appends, so several calls for one property add up as its language alternatives.
    void traduction(const QString& propriete, const QString& langue, const QString& texte)
    {
        faits.existingTraductions[propriete].push_back({langue, texte});
    }
};

} // namespace

TEST_F(APhotoFilledFromFileFacts, readsTheReleaseSentencesAtTheStartOfTheUsageTermsOnly)
{
    // Known sentences are taken off the front, ignoring case and extra spaces, and the rest
    // becomes the restrictions. Their order counts: after "Model released.", the sentence
    // "Editorial use only." is no longer recognised and stays as text. "Use with Model released."
    // starts with other words, so it sets no flag.
    const struct {
        QString termes;
        bool editorial, modele, propriete;
        QString restrictions;
    } cas[]{
        {u"  editorial use only. Model released.  No use in advertising"_s, true, true, false,
            u"No use in advertising"_s},
        {u"Model released. Editorial use only."_s, false, true, false, u"Editorial use only."_s},
        {u"Property released."_s, false, false, true, u""_s},
        {u"Use with Model released."_s, false, false, false, u"Use with Model released."_s},
    };
    for (const auto& [termes, editorial, modele, propriete, restrictions] : cas) {
        SCOPED_TRACE(termes.toStdString());
        // A new photo for each row, so that a flag set by one case cannot pass for the result of
        // the next.
        Photo p(u"a.jpg"_s, u"/a.jpg"_s, u"jpg"_s);
        appliquerLesTermesDUsage(termes, p);
        EXPECT_EQ(p.editorialOnly(), editorial);
        EXPECT_EQ(p.modelRelease(), modele);
        EXPECT_EQ(p.propertyRelease(), propriete);
        EXPECT_EQ(p.restrictions(), restrictions);
    }
}

TEST_F(APhotoFilledFromFileFacts, leavesFlagsAndRestrictionsAloneForBlankUsageTerms)
{
    photo.setRestrictions(u"earlier"_s);
    photo.setModelRelease(true);
    // Text made only of white space counts as no terms at all: the flag is not reset to false and
    // the restrictions are not emptied.
    appliquerLesTermesDUsage(u" \n "_s, photo);
    EXPECT_EQ(photo.restrictions(), u"earlier"_s);
    EXPECT_TRUE(photo.modelRelease());
}

TEST_F(APhotoFilledFromFileFacts, keepsTheCallersDefaultsWhereTheFileSaysNothing)
{
    // The pseudonym comes from the creator, else from the credit, else stays at the default. With
    // no creator and the credit "Agence", both fields become "Agence". The credit never falls back
    // on the creator in these cases.
    const struct {
        QString createur, credit;
        QString pseudonyme, creditFinal;
    } cas[]{
        {u""_s, u""_s, u"Défaut"_s, u"Crédit par défaut"_s},
        {u""_s, u"Agence"_s, u"Agence"_s, u"Agence"_s},
        {u"Marie"_s, u"Agence"_s, u"Marie"_s, u"Agence"_s},
    };
    for (const auto& [createur, credit, pseudonyme, creditFinal] : cas) {
        Photo p(u"a.jpg"_s, u"/a.jpg"_s, u"jpg"_s);
        p.setPseudonym(u"Défaut"_s);
        p.setCredit(u"Crédit par défaut"_s);
        // Both facts are rewritten for every row, empty strings included, because `faits` keeps
        // the values of the row before.
        faits.existingCreator = createur;
        faits.existingCredit = credit;
        remplirDepuisLesFaits(faits, u"a.jpg"_s, p);
        EXPECT_EQ(p.pseudonym(), pseudonyme);
        EXPECT_EQ(p.credit(), creditFinal);
        EXPECT_EQ(p.nomOrigine(), u"a.jpg"_s);
    }
}

TEST_F(APhotoFilledFromFileFacts, keepsOnlyKnownDigitalSourceCodesAndGivenReleases)
{
    // A full address is reduced to its last segment, and the code must match exactly:
    // "DigitalCapture" is rejected for its capital letter.
    const struct {
        QString source;
        QString attendu;
    } cas[]{
        {u"http://cv.iptc.org/newscodes/digitalsourcetype/trainedAlgorithmicMedia"_s, u"trainedAlgorithmicMedia"_s},
        {u"digitalCapture"_s, u"digitalCapture"_s},
        {u"DigitalCapture"_s, u""_s},
        {u"somethingElse"_s, u""_s},
    };
    // The same photo is filled each time. The third row follows one that stored "digitalCapture",
    // so it also shows that an unknown code empties the field instead of leaving the old value.
    for (const auto& [source, attendu] : cas) {
        faits.existants15.sourceNumerique = source;
        remplir();
        EXPECT_EQ(photo.sourceNumerique(), attendu) << source.toStdString();
    }

    // The PLUS code MR-NON means no model release, so the flag stays false, while PR-UPR states
    // that property releases exist and sets it.
    faits.existants15.autorisationModele = u"http://ns.useplus.org/ldf/vocab/MR-NON"_s;
    faits.existants15.autorisationPropriete = u"http://ns.useplus.org/ldf/vocab/PR-UPR"_s;
    // Unlike the source codes above, an unknown category is kept as written.
    faits.existants15.categorie = u"pas une catégorie connue"_s;
    faits.existingUsageTerms = u"Keep away from children"_s;
    faits.existants15.instructions = u"Keep away from children"_s;
    remplir();
    EXPECT_FALSE(photo.modelRelease());
    EXPECT_TRUE(photo.propertyRelease());
    EXPECT_EQ(photo.primaryCategory(), u"pas une catégorie connue"_s);
    EXPECT_EQ(photo.instructions(), u""_s); // the same text written in both places
}

TEST_F(APhotoFilledFromFileFacts, letsTheApplicationsRecordWinOverTheStandardFields)
{
    // The standard field says the model is released and the record says false. The record's
    // explicit false has to win, so it must not be treated like an absent value.
    faits.existingUsageTerms = u"Model released."_s;
    faits.existingCaption = u"A red boat in the harbour"_s;
    faits.existingKeywords = {u"boat"_s};
    EditorialPayload bloc;
    bloc.captionEN = u"A red boat in the harbour"_s;
    bloc.tagsEN = {u"boat"_s, u"harbour"_s};
    bloc.modelRelease = false;
    bloc.credit = u"Studio"_s;
    faits.payload = bloc;
    remplir();
    EXPECT_FALSE(photo.modelRelease());
    EXPECT_EQ(photo.tagsEN(), (QStringList{u"boat"_s, u"harbour"_s}));
    // The file's own keywords are kept apart from the tags, which come from the record and include
    // "harbour".
    EXPECT_EQ(photo.importedTags(), QStringList{u"boat"_s});
    EXPECT_EQ(photo.credit(), u"Studio"_s);
}

TEST_F(APhotoFilledFromFileFacts, takesTheFilesTitleOnlyWhenItIsNotItsCaptionCutToATitle)
{
    const QString legende
        = u"A long caption about a fishing boat coming back into the old harbour at dawn with gulls"_s;
    // The first title is the caption's first twelve words in another case, so it brings nothing
    // new and is dropped. The second has its own wording and is kept.
    const struct {
        QString titre;
        QString attendu;
    } cas[]{
        {u"a long caption about a fishing boat coming back into the old"_s, u""_s},
        {u"Dawn at the harbour"_s, u"Dawn at the harbour"_s},
    };
    for (const auto& [titre, attendu] : cas) {
        Photo p(u"a.jpg"_s, u"/a.jpg"_s, u"jpg"_s);
        faits.existingCaption = legende;
        faits.existingTitle = titre;
        remplirDepuisLesFaits(faits, u"a.jpg"_s, p);
        EXPECT_EQ(p.titre(), attendu) << titre.toStdString();
    }
    // An empty title is not a derived one, even when compared with an empty caption.
    EXPECT_FALSE(titreDerive(u""_s, std::nullopt, {u""_s}));
}

TEST_F(APhotoFilledFromFileFacts, movesAFrenchCaptionToFrenchAndFillsEnglishFromTheEnglishAlternative)
{
    // The main caption carries no language of its own. Being identical to the "fr" alternative is
    // what marks it as French here, and the "en" alternative then fills the English field.
    faits.existingCaption = u"Un bateau rouge dans le port de Marseille au lever du jour"_s;
    traduction(u"dc:description"_s, u"fr"_s, faits.existingCaption);
    traduction(u"dc:description"_s, u"en"_s, u"A red boat in the port of Marseille at sunrise"_s);
    remplir();
    EXPECT_EQ(photo.captionFR(), faits.existingCaption);
    EXPECT_EQ(photo.captionEN(), u"A red boat in the port of Marseille at sunrise"_s);
}

TEST_F(APhotoFilledFromFileFacts, leavesACaptionEqualToTheEnglishAlternativeInEnglish)
{
    // The same comparison the other way round: a match with the "en" alternative keeps the caption
    // in English and leaves French empty.
    faits.existingCaption = u"A red boat in the port of Marseille at sunrise"_s;
    traduction(u"dc:description"_s, u"en"_s, faits.existingCaption);
    // Title and description are separate properties in the file, but both must land in the same
    // German record.
    traduction(u"dc:title"_s, u"de"_s, u"Rotes Boot"_s);
    traduction(u"dc:description"_s, u"de"_s, u"Ein rotes Boot im Hafen von Marseille"_s);
    remplir();
    EXPECT_EQ(photo.captionEN(), faits.existingCaption);
    EXPECT_EQ(photo.captionFR(), u""_s);
    EXPECT_EQ(photo.fiche(MetadataLanguage::allemand).titre, u"Rotes Boot"_s);
    EXPECT_EQ(photo.fiche(MetadataLanguage::allemand).legende, u"Ein rotes Boot im Hafen von Marseille"_s);
}

TEST_F(APhotoFilledFromFileFacts, dropsEnglishKeywordsThatAreTheRecordsGermanKeywords)
{
    // The file's keywords equal the record's German ones once order and case are ignored, so they
    // are not English tags.
    faits.existingKeywords = {u"Boot"_s, u"Hafen"_s};
    EditorialPayload bloc;
    bloc.autresLangues
        = EditorialPayload::Blocs{{u"de"_s, {std::nullopt, u"Ein Boot"_s, QStringList{u"hafen"_s, u"boot"_s}}}};
    faits.payload = bloc;
    remplir();
    EXPECT_EQ(photo.tagsEN(), QStringList());
    EXPECT_EQ(photo.fiche(MetadataLanguage::allemand).motsCles, (QStringList{u"hafen"_s, u"boot"_s}));

    // A second photo, since the first is already filled. When the record itself gives English tags
    // they are kept, even though they are the same words as the German ones.
    Photo avecAnglais(u"b.jpg"_s, u"/b.jpg"_s, u"jpg"_s);
    bloc.tagsEN = {u"Boot"_s, u"Hafen"_s};
    // The payload is assigned again after the change to `bloc`, so that the second fill sees the
    // English tags.
    faits.payload = bloc;
    remplirDepuisLesFaits(faits, u"b.jpg"_s, avecAnglais);
    EXPECT_EQ(avecAnglais.tagsEN(), (QStringList{u"Boot"_s, u"Hafen"_s}));
}
