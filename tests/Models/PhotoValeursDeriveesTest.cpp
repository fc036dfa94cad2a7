// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Langues/FicheDeLangue.h"
#include "Models/Records/Photo.h"
#include "Models/Vocabulaires/LicenseType.h"
#include "Models/Vocabulaires/PeopleCount.h"
#include "Models/Vocabulaires/PhotoOrientation.h"
#include "Models/Vocabulaires/PhotoStatus.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Exercises the values a photo derives from its stored fields: typed views of raw strings,
// geometry, display texts, place, file URLs, caption fallback, completeness and search text. Most
// tests fill a photo in memory and compare the result; those on APhotoOnDisk create real files,
// because the answer depends on what exists. unePhoto takes the file name from the last part of
// the path, so "/p/IMG_7.JPG" gives "IMG_7.JPG", while the extension is a separate argument that
// stays "jpg" unless given.
std::shared_ptr<Photo> unePhoto(const QString& chemin = u"/photos/IMG_1.jpg"_s, const QString& extension = u"jpg"_s)
{
    return std::make_shared<Photo>(QDir(chemin).dirName(), chemin, extension);
}

// A file on disk, in a folder that disappears with the fixture.
struct APhotoOnDisk : ::testing::Test {
    QTemporaryDir dossier;
    // Opening for writing is enough to create an empty file, and the QFile closes it on leaving. A
    // failed open is recorded as a test failure, but the path is still returned.
    QString creer(const QString& nom)
    {
        const QString chemin = dossier.path() + u'/' + nom;
        QFile fichier(chemin);
        EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
        return chemin;
    }
    // Gives a path in the same folder without creating anything there.
    QString absent(const QString& nom) const { return dossier.path() + u'/' + nom; }
};

} // namespace

TEST(PhotoTypedViews, readUnknownOrEmptyRawValuesAsTheDefaultCase)
{
    auto photo = unePhoto();
    // The same three texts go into all four fields, and each view has to fall back on its own
    // default case.
    for (const QString& brut : {QString(), u"Pret"_s, u"inconnu"_s}) {
        photo->setStatusRaw(brut);
        photo->setOrientationRaw(brut);
        photo->setPeopleCountRaw(brut);
        photo->setLicenseTypeRaw(brut);
        EXPECT_EQ(photo->status(), PhotoStatus::aTraiter) << brut.toStdString();
        EXPECT_EQ(photo->orientation(), PhotoOrientation::paysage);
        EXPECT_EQ(photo->peopleCount(), PeopleCount::aucune);
        EXPECT_EQ(photo->licenseType(), LicenseType::rf);
    }
}

TEST(PhotoTypedViews, storeTheRawValueOfTheCaseAsOneObservedWrite)
{
    auto photo = unePhoto();
    int changements = 0;
    // The first function reads the property to watch and the second counts its changes, so
    // setStatus has to go through statusRaw to be seen.
    suivreLesChangements([&] { (void)photo->statusRaw(); }, [&] { ++changements; });
    photo->setStatus(PhotoStatus::exportPartiel);
    EXPECT_EQ(changements, 1);
    EXPECT_EQ(photo->statusRaw(), u"exportPartiel"_s);
    EXPECT_EQ(photo->status(), PhotoStatus::exportPartiel);

    photo->setOrientation(PhotoOrientation::carre);
    photo->setPeopleCount(PeopleCount::quatrePlus);
    photo->setLicenseType(LicenseType::rm);
    EXPECT_EQ(photo->orientationRaw(), u"carre"_s);
    EXPECT_EQ(photo->peopleCountRaw(), u"quatrePlus"_s);
    EXPECT_EQ(photo->licenseTypeRaw(), u"rm"_s);
}

TEST(PhotoGeometry, boundsTheAspectRatioAndWritesTheSizeLine)
{
    struct Cas {
        qint64 largeur, hauteur;
        double rapport;
        const char* taille;
    };
    // The ratio is held between 0.2 and 8: 100 / 1000 = 0.1 is raised to 0.2 and 10000 / 1000 = 10
    // is lowered to 8. A zero or negative side gives 1.5 instead. The size line is less strict
    // about height: 4000 by 0 is still written out, while a width of 0 or -5 gives a dash.
    for (const Cas& c : {Cas{6000, 4000, 1.5, "6000 × 4000 px"}, Cas{4000, 0, 1.5, "4000 × 0 px"},
             Cas{0, 3000, 1.5, "—"}, Cas{-5, 10, 1.5, "—"}, Cas{100, 1000, 0.2, "100 × 1000 px"},
             Cas{100, 600, 0.2, "100 × 600 px"}, Cas{10000, 1000, 8.0, "10000 × 1000 px"},
             Cas{8000, 1000, 8.0, "8000 × 1000 px"}, Cas{3000, 4000, 0.75, "3000 × 4000 px"}}) {
        auto photo = unePhoto();
        photo->setPixelWidth(c.largeur);
        photo->setPixelHeight(c.hauteur);
        EXPECT_DOUBLE_EQ(photo->aspectRatio(), c.rapport) << c.largeur << "x" << c.hauteur;
        // The expected texts hold characters outside ASCII, hence the explicit decoding from
        // UTF-8.
        EXPECT_EQ(photo->dimensionsText(), QString::fromUtf8(c.taille));
    }
    auto photo = unePhoto();
    photo->setPixelWidth(6000);
    photo->setPixelHeight(4000);
    EXPECT_EQ(photo->dimensionsText(300), u"6000 × 4000 px · 300 DPI"_s);
    // Without a usable width the resolution is dropped too, leaving the dash alone.
    photo->setPixelWidth(0);
    EXPECT_EQ(photo->dimensionsText(300), u"—"_s);
}

TEST(PhotoDisplayTexts, nameTheFormatFromTheMainFileAndItsCompanion)
{
    struct Cas {
        bool raw;
        const char* extension;
        const char* compagnon;
        const char* libelle;
    };
    // A raw file reads "RAW" whatever its extension. A companion adds "+" and its own extension in
    // capitals, so a companion path without an extension leaves a bare "+".
    for (const Cas& c :
        {Cas{true, "nef", "", "RAW"}, Cas{false, "jpg", "", "JPG"}, Cas{true, "cr3", "/p/IMG_1.jpg", "RAW+JPG"},
            Cas{false, "jpg", "/p/IMG_1.nef", "JPG+NEF"}, Cas{false, "tif", "/p/IMG_1", "TIF+"}}) {
        // The path has no extension, so the label has to come from the extension field.
        auto photo = unePhoto(u"/p/IMG_1"_s, QString::fromUtf8(c.extension));
        photo->setIsRaw(c.raw);
        photo->setCompanionPath(QString::fromUtf8(c.compagnon));
        EXPECT_EQ(photo->formatLabel(), QString::fromUtf8(c.libelle)) << c.libelle;
        // None of these paths is created by the test: a companion counts as soon as its path is
        // not empty.
        EXPECT_EQ(photo->hasCompanion(), *c.compagnon != '\0');
    }
}

TEST(PhotoDisplayTexts, summariseTheCameraWithoutMakeOrLens)
{
    auto photo = unePhoto();
    EXPECT_EQ(photo->exifSummary(), QString());
    photo->setIso(200);
    EXPECT_EQ(photo->exifSummary(), u"ISO 200"_s);
    // Make and lens are set but must not appear in the summary below.
    photo->setCameraMake(u"Marque"_s);
    photo->setLensModel(u"Objectif"_s);
    photo->setCameraModel(u"Boîtier X"_s);
    photo->setAperture(u"f/2.8"_s);
    photo->setShutterSpeed(u"1/250 s"_s);
    EXPECT_EQ(photo->exifSummary(), u"Boîtier X · f/2.8 · 1/250 s · ISO 200"_s);
    // An ISO of 0 counts as not known and disappears. The focal length takes its place between the
    // model and the aperture, not at the end where it was set.
    photo->setIso(0);
    photo->setFocalLength(u"35 mm"_s);
    EXPECT_EQ(photo->exifSummary(), u"Boîtier X · 35 mm · f/2.8 · 1/250 s"_s);
}

TEST(PhotoPlace, countsCityRegionOrCountryButNotThePrecisePlaceAlone)
{
    auto photo = unePhoto();
    EXPECT_FALSE(photo->hasLocation());
    EXPECT_EQ(photo->locationText(), QString());
    // The precise place shows in the text but is not enough to count as a location.
    photo->setLieuPrecis(u"Pont Neuf"_s);
    EXPECT_FALSE(photo->hasLocation());
    EXPECT_EQ(photo->locationText(), u"Pont Neuf"_s);
    // Country is set before city, yet the text runs from the narrowest place to the widest. The
    // region left empty adds no stray comma.
    photo->setCountry(u"France"_s);
    photo->setCity(u"Paris"_s);
    EXPECT_TRUE(photo->hasLocation());
    EXPECT_EQ(photo->locationText(), u"Pont Neuf, Paris, France"_s);

    EXPECT_FALSE(photo->hasCoordinates());
    photo->setLatitude(48.85);
    EXPECT_FALSE(photo->hasCoordinates());
    // Zero is a real longitude, so what matters is that a value was set, not that it differs from
    // zero.
    photo->setLongitude(0.0);
    EXPECT_TRUE(photo->hasCoordinates());
}

TEST_F(APhotoOnDisk, readsARawFileThroughItsImageCompanionWhileTheCompanionExists)
{
    const QString raw = creer(u"IMG_1.NEF"_s);
    const QString jpeg = creer(u"IMG_1.jpg"_s);
    auto photo = unePhoto(raw, u"nef"_s);
    photo->setIsRaw(true);
    photo->setCompanionPath(jpeg);
    EXPECT_EQ(photo->companionURL(), QUrl::fromLocalFile(jpeg));
    EXPECT_EQ(photo->imageURL(), QUrl::fromLocalFile(jpeg));
    EXPECT_TRUE(photo->fileExists());

    // The photo itself is not touched: imageURL looks at the disk again on the next call and falls
    // back on the raw file.
    ASSERT_TRUE(QFile::remove(jpeg));
    EXPECT_EQ(photo->imageURL(), QUrl::fromLocalFile(raw));
    // The label is built from the stored fields, so it still names the deleted companion.
    EXPECT_EQ(photo->formatLabel(), u"RAW+JPG"_s);
    EXPECT_EQ(photo->companionURL(), QUrl::fromLocalFile(jpeg)); // whether it exists plays no part

    // fileExists follows the main file, which was still there after the companion had gone.
    ASSERT_TRUE(QFile::remove(raw));
    EXPECT_FALSE(photo->fileExists());
}

TEST_F(APhotoOnDisk, readsAnImageItselfWhenItsCompanionIsTheRawFileWhateverTheCase)
{
    const QString jpeg = creer(u"IMG_2.jpg"_s);
    // The raw companion exists on disk both times, so its presence alone must not make it the
    // image, whether its extension is in small letters or capitals.
    for (const QString& nom : {u"IMG_2.nef"_s, u"IMG_2.DNG"_s}) {
        const QString raw = creer(nom);
        auto photo = unePhoto(jpeg, u"jpg"_s);
        photo->setCompanionPath(raw);
        EXPECT_EQ(photo->imageURL(), QUrl::fromLocalFile(jpeg)) << nom.toStdString();
    }
}

TEST_F(APhotoOnDisk, neverTestsTheMainFileForTheImageURL)
{
    auto manquante = unePhoto(absent(u"parti.jpg"_s), u"jpg"_s);
    EXPECT_FALSE(manquante->fileExists());
    // The URL is given even though the file is absent, so a caller who needs the file has to ask
    // fileExists.
    EXPECT_EQ(manquante->imageURL(), QUrl::fromLocalFile(absent(u"parti.jpg"_s)));
    // With no companion path set, the optional is empty instead of holding an empty URL.
    EXPECT_FALSE(manquante->companionURL().has_value());

    // An empty path is accepted: it counts as a missing file and gives the URL of an empty local
    // path.
    auto sansChemin = unePhoto(QString(), QString());
    EXPECT_FALSE(sansChemin->fileExists());
    EXPECT_EQ(sansChemin->imageURL(), QUrl::fromLocalFile(QString()));
}

TEST(PhotoCaptions, fallBackOnEnglishFrenchThenTheSharedLanguagesSkippingTheOneAsked)
{
    auto photo = unePhoto();
    EXPECT_EQ(photo->captionWithFallback(MetadataLanguage::francais), std::nullopt);

    photo->enregistrerFiche({{}, u"说明"_s, {}}, MetadataLanguage::chinois);
    // Chinese is the one caption filled so far, so it answers for French.
    EXPECT_EQ(photo->captionWithFallback(MetadataLanguage::francais), u"说明"_s);
    photo->enregistrerFiche({{}, u"Leyenda"_s, {}}, MetadataLanguage::espagnol);
    EXPECT_EQ(photo->captionWithFallback(MetadataLanguage::espagnol), u"Leyenda"_s);
    // Spanish comes before Chinese although Chinese was filled first: the order is fixed, not that
    // of writing.
    EXPECT_EQ(photo->captionWithFallback(MetadataLanguage::allemand), u"Leyenda"_s);
    photo->setCaptionFR(u"Légende"_s);
    // The language asked for wins when it has a caption, even over French, which ranks higher in
    // the fallback.
    EXPECT_EQ(photo->captionWithFallback(MetadataLanguage::chinois), u"说明"_s);
    EXPECT_EQ(photo->captionWithFallback(MetadataLanguage::allemand), u"Légende"_s);
    photo->setCaptionEN(u"Caption"_s);
    EXPECT_EQ(photo->captionWithFallback(MetadataLanguage::francais), u"Légende"_s);
    // German is still empty, and English now comes ahead of French, Spanish and Chinese.
    EXPECT_EQ(photo->captionWithFallback(MetadataLanguage::allemand), u"Caption"_s);
}

TEST(PhotoCompleteness, needsACaptionAndFiveKeywordsInOneLanguage)
{
    // One keyword short of the threshold, to test just below it as well as on it.
    const QStringList quatre{u"a"_s, u"b"_s, u"c"_s, u"d"_s};
    const QStringList cinq = quatre + QStringList{u"e"_s};
    struct Cas {
        const char* nom;
        // Fills the photo of its row. The lambdas capture the keyword lists by reference, so those
        // lists must be declared before the table and outlive it.
        std::function<void(Photo&)> remplir;
        bool complete;
    };
    const QList<Cas> cas{
        {"nothing", [](Photo&) {}, false},
        {"English with five keywords",
            [&](Photo& p) {
                p.setCaptionEN(u"c"_s);
                p.setTagsEN(cinq);
            },
            true},
        {"English with four keywords",
            [&](Photo& p) {
                p.setCaptionEN(u"c"_s);
                p.setTagsEN(quatre);
            },
            false},
        {"French keywords without a caption",
            [&](Photo& p) {
                // A title does not stand in for the missing caption.
                p.setTitreFR(u"t"_s);
                p.setTagsFR(cinq);
            },
            false},
        {"French with five keywords",
            [&](Photo& p) {
                p.setCaptionFR(u"c"_s);
                p.setTagsFR(cinq);
            },
            true},
        {"English caption and four keywords, German complete",
            [&](Photo& p) {
                // English falls one keyword short, but one complete language is enough, and here
                // it comes from the shared sheets.
                p.setCaptionEN(u"c"_s);
                p.setTagsEN(quatre);
                p.enregistrerFiche({{}, u"Unterschrift"_s, cinq}, MetadataLanguage::allemand);
            },
            true},
        {"Chinese with four keywords",
            [&](Photo& p) {
                // The title does not make up for the fifth keyword.
                p.enregistrerFiche({u"t"_s, u"说明"_s, quatre}, MetadataLanguage::chinois);
            },
            false},
        {"unreadable shared sheets", [&](Photo& p) { p.setAutresLangues("pas du JSON"); }, false},
    };
    for (const Cas& c : cas) {
        // A new photo for each row, so that texts from one case cannot complete the next.
        auto photo = unePhoto();
        c.remplir(*photo);
        EXPECT_EQ(photo->hasCompleteDescription(), c.complete) << c.nom;
    }
}

TEST(PhotoSearchText, holdsEveryTextOnceFilledInOrderAndInLowerCase)
{
    auto photo = unePhoto(u"/p/IMG_7.JPG"_s);
    photo->setTitre(u"Harbour"_s);
    photo->setCaptionFR(u"Port de pêche"_s);
    photo->setCity(u"Douarnenez"_s);
    photo->setCountry(u"France"_s);
    photo->setLensModel(u"50MM"_s);
    // The empty keyword must not leave a blank line in the search text.
    photo->setTagsEN({u"Boat"_s, QString()});
    photo->setTagsFR({u"Bateau"_s});
    photo->enregistrerFiche({u"Hafen"_s, QString(), {u"Boot"_s}}, MetadataLanguage::allemand);
    photo->setPersonnes({u"Anne"_s});
    photo->setEtiquettes({u"Rouge"_s});
    // The empty German caption keeps its place between title and keywords here, whereas the search
    // text leaves it out.
    EXPECT_EQ(photo->otherLanguageTexts(), (QStringList{u"Hafen"_s, QString(), u"Boot"_s}));
    // One text per line, in an order that does not follow the setters: the lens comes after the
    // place and before the keywords. City and country share a line.
    EXPECT_EQ(photo->fullSearchText(),
        u"img_7.jpg\nharbour\nport de pêche\ndouarnenez, france\n50mm\nboat\nbateau\nhafen\nboot\nanne\nrouge"_s);
}

TEST(PhotoSearchText, ignoresDateAndHasNoOtherLanguageTextsWithoutSharedSheets)
{
    auto photo = unePhoto();
    EXPECT_TRUE(photo->otherLanguageTexts().isEmpty());
    photo->setDateTaken(std::nullopt);
    // With the other texts empty and no date, the file name is all that remains, without a
    // trailing line break.
    EXPECT_EQ(photo->fullSearchText(), u"img_1.jpg"_s);
}
