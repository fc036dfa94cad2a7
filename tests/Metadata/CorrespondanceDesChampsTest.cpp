// SPDX-License-Identifier: GPL-3.0-or-later
#include "Metadata/EditorialPayload.h"
#include "Metadata/MetadataWriter.h"

#include "Models/Records/Photo.h"
#include "Models/Reglages/JeuDeChamps.h"
#include "SidecarsDeTest.h"
#include "support/ImagesDeTest.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using MetadataWriter::WriteResult;

namespace {

// Checks how a photo's record becomes XMP fields, which earlier values are withdrawn, and what
// another program's metadata keeps after a write. The first two tests call the mapping functions
// on a record alone. The others go through the fixture: creer makes the file, ecrireEtRelire
// writes it in place and reads it back with exiftool. Tests of replacement and withdrawal write
// twice with the same Photo, because the second result depends on what the first write left.
const ReglesDeTexte sansRegle{false, {}, false};

std::unique_ptr<Photo> nouvellePhoto(const QString& chemin = u"/photos/a.jpg"_s)
{
    return std::make_unique<Photo>(u"a.jpg"_s, chemin, u"jpg"_s);
}

// Ticks just the given fields; the language and the separator stay fixed, so a difference in the
// result comes from the ticked fields.
JeuDeChamps jeuAvec(const QList<ChampXMP>& champs)
{
    return JeuDeChamps(u"t"_s, champs, LangueEcrite::anglais, u"/"_s);
}

// The text rules used here drop the letter o and put text in capitals, so Reportage becomes
// REPRTAGE. Values taken from a vocabulary, such as the digital source address, must come through
// unaltered.
TEST(ChampsSimples, fillOnlyTickedMembersWithTheirWrittenForms)
{
    auto photo = nouvellePhoto();
    // Surrounding blanks and lower case are deliberate: the written code has neither.
    photo->setCodePays(u" fr\n"_s);
    photo->setGenre(u"Reportage"_s);
    photo->setPrimaryCategory(u"medtop:04000000"_s);
    photo->setSecondaryCategory(u"medtop:99999999"_s);
    photo->setSourceNumerique(u"digitalCapture"_s);
    photo->setEditorialOnly(true);
    photo->setPropertyRelease(true);

    const auto tous = MetadataWriter::champsSimples(*photo, JeuDeChamps::parDefaut(), {true, u"o"_s, true});
    EXPECT_EQ(tous.codePays, u"FR"_s);
    EXPECT_EQ(tous.genre, u"REPRTAGE"_s);
    EXPECT_EQ(tous.instructions, u"EDITRIAL USE NLY. PRPERTY RELEASED."_s);
    EXPECT_EQ(tous.sourceNumerique, u"http://cv.iptc.org/newscodes/digitalsourcetype/digitalCapture"_s);
    EXPECT_EQ(tous.autorisationPropriete, MetadataWriter::proprieteAccordee);
    EXPECT_TRUE(tous.autorisationModele.isEmpty());
    // An unknown secondary code gives no term, and its supplemental category is the code itself.
    ASSERT_EQ(tous.termesMediaTopics.size(), 1);
    EXPECT_EQ(tous.termesMediaTopics.first().uri, MetadataWriter::vocabulaireMediaTopics + u"04000000"_s);
    // The unknown code is treated as text, so the rules apply to it and medtop loses its o.
    EXPECT_EQ(tous.categoriesSupp, QStringList{u"MEDTP:99999999"_s});

    // A source outside the vocabulary gives no value, and with no other field ticked the whole
    // result equals an empty one.
    photo->setSourceNumerique(u"photo"_s);
    const auto aucun = MetadataWriter::champsSimples(*photo, jeuAvec({ChampXMP::sourceNumerique}), sansRegle);
    EXPECT_EQ(aucun, XMPSidecar::Fields());
}

// The earlier record granted three things and the photo now holds the property release alone. The
// model status must go, the property status must stay, and the old sentence goes from both text
// fields because it no longer matches.
TEST(ValeursARetirer, withdrawOnlyWhatTheEarlierRecordGrantedAndNoLongerHolds)
{
    auto photo = nouvellePhoto();
    EditorialPayload precedent;
    precedent.modelRelease = true;
    precedent.propertyRelease = true;
    precedent.editorialOnly = true;
    photo->setPropertyRelease(true);
    const QStringList modeles{MetadataWriter::modeleAccorde};
    const QStringList proprietes{MetadataWriter::proprieteAccordee};

    const auto retraits = MetadataWriter::valeursARetirer(
        precedent, *photo, JeuDeChamps::parDefaut(), {false, {}, true}, modeles, proprietes);
    // The sentence counts as an old value both as composed and in the capitals the given rule
    // produces.
    const QSet<QString> anciennes{u"Editorial use only. Model released. Property released."_s,
        u"EDITORIAL USE ONLY. MODEL RELEASED. PROPERTY RELEASED."_s};
    EXPECT_EQ(retraits,
        (QMap<QString, QSet<QString>>{{u"plus:ModelReleaseStatus"_s, {MetadataWriter::modeleAccorde}},
            {u"xmpRights:UsageTerms"_s, anciennes}, {u"photoshop:Instructions"_s, anciennes}}));
    // Without an earlier record there is nothing known to have been granted, so nothing is
    // withdrawn.
    EXPECT_TRUE(
        MetadataWriter::valeursARetirer(std::nullopt, *photo, JeuDeChamps::parDefaut(), sansRegle, modeles, proprietes)
            .isEmpty());
    // Fields that are not ticked are left alone, even when the earlier record granted their
    // values.
    EXPECT_TRUE(
        MetadataWriter::valeursARetirer(precedent, *photo, jeuAvec({ChampXMP::titre}), sansRegle, modeles, proprietes)
            .isEmpty());
}

// A JPEG made by exiftool with the given tags, written in place by the application.
class UneCorrespondanceSurPlace : public ::testing::Test {
protected:
    // Members are initialised in this order: the path needs the folder, and the photo needs the
    // path.
    QTemporaryDir dossier;
    QString chemin = dossier.filePath(u"a.jpg"_s);
    std::unique_ptr<Photo> photo = nouvellePhoto(chemin);

    // The QFile closes on return, so the bytes are on disk before the application writes. A failed
    // assertion leaves this helper but not the calling test.
    void creer(const QStringList& etiquettes)
    {
        QFile fichier(chemin);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write(ImagesDeTest::image(u"jpg"_s, etiquettes));
    }
    // Uses EXPECT because ASSERT needs a function returning void. In the returned map, the values
    // of a list are joined by a vertical bar.
    QMap<QString, QString> ecrireEtRelire(const JeuDeChamps& jeu = JeuDeChamps::parDefaut())
    {
        EXPECT_EQ(MetadataWriter::writeInPlace(*photo, chemin, sansRegle, jeu), WriteResult::ecrit());
        return SidecarsDeTest::exiftool(chemin);
    }
};

// The photo has a caption but no title of its own. A title derived from the caption must not
// replace one that came from elsewhere.
TEST_F(UneCorrespondanceSurPlace, keepsAForeignTitleAndHeadlineWhenTheTitleIsOnlyDerived)
{
    creer({u"-XMP-dc:Title=Titre étranger"_s, u"-XMP-photoshop:Headline=Chapeau"_s});
    photo->setCaptionEN(u"Boats in the harbour"_s);
    auto lu = ecrireEtRelire();
    EXPECT_EQ(lu.value(u"XMP-dc:Title"_s), u"Titre étranger"_s);
    EXPECT_EQ(lu.value(u"XMP-photoshop:Headline"_s), u"Chapeau"_s);

    // A set without the title writes none, even an explicit one.
    photo->setTitre(u"Harbour"_s);
    lu = ecrireEtRelire(jeuAvec({ChampXMP::legende}));
    EXPECT_EQ(lu.value(u"XMP-dc:Title"_s), u"Titre étranger"_s);
}

// The counterpart of the foreign title: here the title in the file came from the first caption, so
// the second caption may replace it, in the headline too.
TEST_F(UneCorrespondanceSurPlace, replacesATitleItDerivedBeforeWithTheNewOne)
{
    creer({});
    photo->setCaptionEN(u"Boats in the harbour"_s);
    EXPECT_EQ(ecrireEtRelire().value(u"XMP-dc:Title"_s), u"Boats in the harbour"_s);
    photo->setCaptionEN(u"Ships at the quay"_s);
    const auto lu = ecrireEtRelire();
    EXPECT_EQ(lu.value(u"XMP-dc:Title"_s), u"Ships at the quay"_s);
    EXPECT_EQ(lu.value(u"XMP-photoshop:Headline"_s), u"Ships at the quay"_s);
}

TEST_F(UneCorrespondanceSurPlace, keepsTermsOfOtherVocabulariesBeforeItsOwnMediaTopics)
{
    // Each += adds one structure to the list: two terms of foreign vocabularies, then an old Media
    // Topic that the write has to replace.
    creer({u"-XMP-iptcExt:AboutCvTerm+={CvId=http://autre.example/a/,CvTermId=http://autre.example/a/1,CvTermName=Un}"_s,
        u"-XMP-iptcExt:AboutCvTerm+={CvId=http://autre.example/b/,CvTermId=http://autre.example/b/2,CvTermName=Deux}"_s,
        u"-XMP-iptcExt:AboutCvTerm+={CvId=http://cv.iptc.org/newscodes/mediatopic/,CvTermId=http://cv.iptc.org/newscodes/mediatopic/01000000,CvTermName=Old}"_s});
    photo->setPrimaryCategory(u"medtop:04000000"_s);
    const auto lu = ecrireEtRelire();
    EXPECT_EQ(lu.value(u"XMP-iptcExt:AboutCvTermId"_s),
        u"http://autre.example/a/1|http://autre.example/b/2|http://cv.iptc.org/newscodes/mediatopic/04000000"_s);
    // Looks at the first two names alone, so the test does not depend on the label written for the
    // Media Topic.
    EXPECT_EQ(lu.value(u"XMP-iptcExt:AboutCvTermName"_s).section(u'|', 0, 1), u"Un|Deux"_s);
}

// Needs two writes: the release must first be granted by the application before clearing it can
// withdraw it. The preserved file name comes from the file and stays although the photo records
// none.
TEST_F(UneCorrespondanceSurPlace, withdrawsAReleaseItGrantedBeforeAndKeepsAPreservedName)
{
    creer({u"-XMP-xmpMM:PreservedFileName=origine.jpg"_s});
    photo->setModelRelease(true);
    EXPECT_EQ(ecrireEtRelire().value(u"XMP-plus:ModelReleaseStatus"_s), u"Unlimited Model Releases"_s);
    photo->setModelRelease(false);
    const auto lu = ecrireEtRelire();
    // The status is there, as an empty text.
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    // Option -n gives the stored value without exiftool's translation and -s3 drops the tag name,
    // so the output is the bare value.
    EXPECT_EQ(ImagesDeTest::sortieDeCommande(
                  fichier.readAll(), u"jpg"_s, u"exiftool"_s, {u"-n"_s, u"-s3"_s, u"-XMP-plus:ModelReleaseStatus"_s})
                  .trimmed(),
        QString());
    EXPECT_TRUE(lu.value(u"XMP-xmpRights:UsageTerms"_s).isEmpty());
    EXPECT_EQ(lu.value(u"XMP-xmpMM:PreservedFileName"_s), u"origine.jpg"_s);
    EXPECT_TRUE(photo->nomOrigine().isEmpty());
}

} // namespace
