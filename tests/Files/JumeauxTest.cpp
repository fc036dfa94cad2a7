// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/Import/ImportService.h"

#include "Models/Records/Photo.h"
#include "Models/Vocabulaires/PhotoStatus.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace IFS = ImageFileService;

// Checks how a photo's main file and its companion file work together. The first test merges the
// facts of two files with completee, which fills gaps and treats some values as a unit. The second
// passes such facts to completerPhoto, which fills a Photo and may change its status. The third
// creates empty files in a temporary folder and asks chercherLeJumeau where the companion is once
// the main file has moved. The tests share no state, and two of them run a table of cases under
// SCOPED_TRACE, so a failure names its case.
TEST(CompanionFacts, fillOnlyWhatTheMainFileLacks)
{
    const QDateTime mars(QDate(2024, 3, 1), QTime(10, 0));
    const QDateTime avril(QDate(2024, 4, 1), QTime(10, 0));
    IFS::FileFacts jumeau;
    jumeau.pixelWidth = 600;
    jumeau.pixelHeight = 400;
    jumeau.dateTaken = avril;
    jumeau.latitude = 43.3;
    jumeau.longitude = 5.4;
    jumeau.iso = 200;
    jumeau.fileSize = 99;
    jumeau.dateDuFichier = u"2024-04-01"_s;
    jumeau.existingKeywords = {u"a"_s, u"b"_s};
    jumeau.existingCaption = u"from the companion"_s;
    jumeau.existants15.genre = u"genre"_s;
    jumeau.existingTraductions[u"dc:title"_s] = {{u"fr"_s, u"Titre"_s}};

    // Pairs a change to the main file's facts with a check of the merged result. The lambdas
    // capture the two dates by reference, so they must run while this test's locals are alive.
    const struct {
        const char* cas;
        std::function<void(IFS::FileFacts&)> principal;
        std::function<void(const IFS::FileFacts&)> verifier;
    } cas[]{
        {"no pixel size", [](IFS::FileFacts&) {},
            [&](const IFS::FileFacts& f) {
                EXPECT_EQ(f.pixelWidth, 600);
                EXPECT_EQ(f.pixelHeight, 400);
                EXPECT_EQ(f.dateTaken, avril);
                EXPECT_EQ(f.latitude, 43.3);
                EXPECT_EQ(f.iso, 200);
                EXPECT_EQ(f.existingKeywords, (QStringList{u"a"_s, u"b"_s}));
                EXPECT_EQ(f.existingCaption, u"from the companion"_s);
                EXPECT_EQ(f.existants15.genre, u"genre"_s);
                EXPECT_EQ(f.existingTraductions.value(u"dc:title"_s).size(), 1);
                // Size and file date describe the main file itself: 5 stays although the companion
                // has 99, and the empty file date is not filled.
                EXPECT_EQ(f.fileSize, 5);
                EXPECT_EQ(f.dateDuFichier, u""_s);
            }},
        {"a width without a height takes both sides", [](IFS::FileFacts& f) { f.pixelWidth = 600; },
            [](const IFS::FileFacts& f) { EXPECT_EQ(f.pixelHeight, 400); }},
        {"a certain date stays", [&](IFS::FileFacts& f) { f.dateTaken = mars; },
            [&](const IFS::FileFacts& f) { EXPECT_EQ(f.dateTaken, mars); }},
        {"an uncertain date gives way",
            [&](IFS::FileFacts& f) {
                f.dateTaken = mars;
                f.dateIsUncertain = true;
            },
            [&](const IFS::FileFacts& f) {
                // The uncertain flag goes along with the replaced date; left set, it would cast
                // doubt on the companion's certain one.
                EXPECT_EQ(f.dateTaken, avril);
                EXPECT_FALSE(f.dateIsUncertain);
            }},
        {"half a position takes both", [](IFS::FileFacts& f) { f.latitude = 1.0; },
            [](const IFS::FileFacts& f) {
                // Latitude 1.0 is replaced too: kept beside longitude 5.4, it would give a point
                // that neither file holds.
                EXPECT_EQ(f.longitude, 5.4);
                EXPECT_EQ(f.latitude, 43.3);
            }},
        {"a keyword list stays whole", [](IFS::FileFacts& f) { f.existingKeywords = {u"x"_s}; },
            [](const IFS::FileFacts& f) { EXPECT_EQ(f.existingKeywords, QStringList{u"x"_s}); }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        IFS::FileFacts principal;
        // Differs from the companion's 99, so a size copied by mistake shows up.
        principal.fileSize = 5;
        c.principal(principal);
        c.verifier(principal.completee(jumeau));
    }

    // The same rule from the other side: a companion with a latitude but no longitude gives
    // neither.
    IFS::FileFacts avecUneSeuleCoordonnee;
    IFS::FileFacts jumeauIncomplet;
    jumeauIncomplet.latitude = 1.0;
    EXPECT_FALSE(avecUneSeuleCoordonnee.completee(jumeauIncomplet).latitude);
}

TEST(CompanionCompletion, copiesWhatThePhotoLacksAndMakesItReadyOnlyFromToDo)
{
    IFS::FileFacts faits;
    faits.existingCaption = u"A red boat in the harbour of Marseille"_s;
    faits.existingKeywords = {u"boat"_s, u"red"_s, u"harbour"_s, u"Marseille"_s, u"sea"_s};
    faits.existingTitle = u"Harbour"_s;
    faits.pixelWidth = 600;
    faits.pixelHeight = 400;
    // Set so that the zero expected below proves something; completee, by contrast, does copy the
    // ISO value.
    faits.iso = 800;

    Photo photo(u"a.cr2"_s, u"/p/a.cr2"_s, u"cr2"_s);
    ImportService::completerPhoto(photo, faits, u"/p/a.jpg"_s);
    EXPECT_EQ(photo.captionEN(), faits.existingCaption);
    EXPECT_EQ(photo.tagsEN(), faits.existingKeywords);
    EXPECT_EQ(photo.pixelWidth(), 600);
    EXPECT_EQ(photo.iso(), 0); // never taken from the companion
    EXPECT_EQ(photo.status(), PhotoStatus::pret);

    // Takes the same facts that made the first photo ready, but starts in error and with a caption
    // of its own; both must survive.
    Photo enErreur(u"b.cr2"_s, u"/p/b.cr2"_s, u"cr2"_s);
    enErreur.setStatus(PhotoStatus::erreur);
    enErreur.setCaptionEN(u"Mine"_s);
    ImportService::completerPhoto(enErreur, faits, u"/p/b.jpg"_s);
    EXPECT_EQ(enErreur.status(), PhotoStatus::erreur);
    EXPECT_EQ(enErreur.captionEN(), u"Mine"_s);
}

TEST(CompanionSearch, triesTheOldNameBesideTheMovedFileThenTheNewNameWithTheCompanionsExtension)
{
    QTemporaryDir dossier;
    const auto chemin = [&](const QString& relatif) { return dossier.filePath(relatif); };
    // Opening a file for writing does not create its folders, hence mkpath first. A failed
    // ASSERT_TRUE leaves this lambda, not the test.
    const auto creer = [&](const QString& relatif) {
        QDir().mkpath(QFileInfo(chemin(relatif)).path());
        QFile f(chemin(relatif));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    // Nothing is created under a/ or c/, so companions named there count as gone from their old
    // place. For x.CR2 renamed y.CR2, b/x.jpg is absent and the search falls back to b/y.jpg.
    creer(u"b/IMG.JPG"_s);
    creer(u"b/y.jpg"_s);
    creer(u"still/IMG.JPG"_s);

    const struct {
        QString ancien, jumeau, nouveau;
        std::optional<QString> attendu;
    } cas[]{
        {u"a/IMG.CR2"_s, u"a/IMG.JPG"_s, u"b/IMG.CR2"_s, u"b/IMG.JPG"_s},
        {u"a/IMG.CR2"_s, u"c/IMG.JPG"_s, u"b/IMG.CR2"_s, u"b/IMG.JPG"_s},
        {u"a/x.CR2"_s, u"a/x.jpg"_s, u"b/y.CR2"_s, u"b/y.jpg"_s},
        {u"a/IMG.CR2"_s, u"still/IMG.JPG"_s, u"b/IMG.CR2"_s, std::nullopt}, // did not move
        {u"a/IMG.CR2"_s, u""_s, u"b/IMG.CR2"_s, std::nullopt},
        {u"a/z.CR2"_s, u"a/z.jpg"_s, u"b/z.CR2"_s, std::nullopt},
    };
    for (const auto& [ancien, jumeau, nouveau, attendu] : cas) {
        SCOPED_TRACE(ancien.toStdString() + " " + jumeau.toStdString());
        // An empty companion name stays empty here, since chemin would turn it into the path of
        // the temporary folder.
        const auto trouve = ImportService::chercherLeJumeau(
            chemin(ancien), jumeau.isEmpty() ? QString() : chemin(jumeau), chemin(nouveau));
        EXPECT_EQ(trouve, attendu ? std::optional<QString>(chemin(*attendu)) : std::nullopt);
    }
}
