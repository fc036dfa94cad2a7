// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/Import/ImportService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <ostream>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Checks how the paths a user chooses become import candidates, a main file with an optional
// companion. The fixture fills a temporary tree with empty files, so pairing has only names and
// paths to go by. Most tests scan that tree, while the last one hands the grouping step ready-made
// lists. The printer makes failed comparisons readable; it stays outside the anonymous namespace
// because GoogleTest finds it through the namespace of the candidate's type.
void PrintTo(const ImportService::Candidate& c, std::ostream* os)
{
    *os << c.url.toStdString() << " + " << c.companion.value_or(u"-"_s).toStdString() << " in "
        << c.dossier.toStdString();
}

namespace {

struct AFolderToImport : ::testing::Test {
    QTemporaryDir dossier;
    // Built from the temporary folder, so it must be declared after it.
    QString racine = dossier.filePath(u"photos"_s);

    QString chemin(const QString& relatif) const { return racine + u'/' + relatif; }
    void creer(const QString& chemin)
    {
        QDir().mkpath(QFileInfo(chemin).path());
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << chemin.toStdString();
    }
    void SetUp() override
    {
        // The names cover a RAW file with two images, two RAW files of one name, a pair differing
        // in case, hidden entries and extensions that are not taken.
        for (const QString& nom : {u"IMG_0001.CR2"_s, u"IMG_0001.JPG"_s, u"c.cr2"_s, u"c.jpg"_s, u"c.heic"_s,
                 u"b.cr2"_s, u"b.dng"_s, u"a.jpg"_s, u"a.tif"_s, u"IMG_7.CR2"_s, u"img_7.jpg"_s, u"IMG_10.jpg"_s,
                 u"IMG_2.jpg"_s, u".cache.jpg"_s, u".cachee/x.jpg"_s, u"sub/s.jpg"_s, u"notes.xmp"_s, u"p.png"_s})
            creer(chemin(nom));
        creer(dossier.filePath(u"ailleurs/o.jpg"_s));
        // The link leads out of the tree: scanning the folder must not follow it, though a test
        // also chooses a file through it.
        ASSERT_TRUE(QFile::link(dossier.filePath(u"ailleurs"_s), chemin(u"lien"_s)));
    }
};

ImportService::Candidate candidat(const QString& url, const std::optional<QString>& jumeau, const QString& dossier)
{
    return {url, jumeau, dossier};
}

} // namespace

TEST_F(AFolderToImport, pairsRawFilesWithTheirImagesInNaturalNameOrder)
{
    const auto c = [&](const QString& url, const std::optional<QString>& jumeau = std::nullopt) {
        return candidat(chemin(url), jumeau ? std::optional<QString>(chemin(*jumeau)) : std::nullopt, racine);
    };
    // Numbers compare by value and case is ignored, so IMG_2, IMG_7 and IMG_10 follow in that
    // order. c.cr2 takes the heic rather than the jpg, and b.dng is left out because a second RAW
    // file is no companion.
    const QList<ImportService::Candidate> attendus{
        c(u"a.jpg"_s, u"a.tif"_s), c(u"b.cr2"_s), c(u"c.cr2"_s, u"c.heic"_s), c(u"IMG_0001.CR2"_s, u"IMG_0001.JPG"_s),
        c(u"IMG_2.jpg"_s), c(u"IMG_7.CR2"_s, u"img_7.jpg"_s), c(u"IMG_10.jpg"_s),
        c(u"sub/s.jpg"_s), // batch named after the chosen folder, not the subfolder
    };
    // The folder that does not exist adds nothing and does not stop the scan.
    EXPECT_EQ(ImportService::groupCandidates({racine, dossier.filePath(u"disparu"_s)}), attendus);
}

TEST_F(AFolderToImport, dropsAFileReachedTwiceInsteadOfMakingItItsOwnCompanion)
{
    // a.jpg is reached directly and through its folder, o.jpg through the link and by its real
    // path. Each must count once.
    const auto candidats = ImportService::groupCandidates(
        {chemin(u"a.jpg"_s), racine, chemin(u"lien/o.jpg"_s), dossier.filePath(u"ailleurs/o.jpg"_s)});
    ASSERT_GE(candidats.size(), 2);
    EXPECT_EQ(candidats.front(), candidat(chemin(u"a.jpg"_s), chemin(u"a.tif"_s), racine));
    int o = 0;
    for (const auto& c : candidats) {
        EXPECT_NE(c.url, c.companion.value_or(QString()));
        o += QFileInfo(c.url).fileName() == u"o.jpg"_s ? 1 : 0;
    }
    EXPECT_EQ(o, 1);
}

TEST_F(AFolderToImport, takesAHiddenFileOnlyWhenItIsChosenDirectly)
{
    EXPECT_EQ(ImportService::collectFiles({chemin(u".cache.jpg"_s)}),
        (QList<ImportService::FichierTrouve>{{chemin(u".cache.jpg"_s), racine}}));
    // "/." catches both the hidden file and the file inside the hidden folder.
    for (const auto& trouve : ImportService::collectFiles({racine}))
        EXPECT_FALSE(trouve.chemin.contains(u"/."_s)) << trouve.chemin.toStdString();
}

TEST_F(AFolderToImport, keepsSameNamesInTwoFoldersApart)
{
    // The base name alone would merge these two, so the folder must be part of the grouping key.
    creer(dossier.filePath(u"x/IMG_7.jpg"_s));
    creer(dossier.filePath(u"y/IMG_7.jpg"_s));
    EXPECT_EQ(ImportService::groupCandidates({dossier.filePath(u"x"_s), dossier.filePath(u"y"_s)}).size(), 2);
}

TEST(ACandidate, keepsTheFirstImageWhenNoFileIsRawAndLeavesOutFilesBeyondTwo)
{
    // Keys are paths without extension, and list order matters: a keeps its first two images. In c
    // the RAW file becomes the main one although it comes second.
    const QHash<QString, QStringList> fichiers{{u"/p/a"_s, {u"/p/a.jpg"_s, u"/p/a.tif"_s, u"/p/a.psd"_s}},
        {u"/p/b"_s, {u"/p/b.cr2"_s, u"/p/b.dng"_s}}, {u"/p/c"_s, {u"/p/c.jpg"_s, u"/p/c.CR2"_s}}};
    const QHash<QString, QString> dossiers{{u"/p/a"_s, u"/p"_s}, {u"/p/b"_s, u"/p"_s}};
    EXPECT_EQ(
        ImportService::makeCandidate(u"/p/a"_s, fichiers, dossiers), candidat(u"/p/a.jpg"_s, u"/p/a.tif"_s, u"/p"_s));
    EXPECT_EQ(
        ImportService::makeCandidate(u"/p/b"_s, fichiers, dossiers), candidat(u"/p/b.cr2"_s, std::nullopt, u"/p"_s));
    // c has no entry among the folders, hence the empty folder name.
    EXPECT_EQ(
        ImportService::makeCandidate(u"/p/c"_s, fichiers, dossiers), candidat(u"/p/c.CR2"_s, u"/p/c.jpg"_s, u""_s));
    EXPECT_EQ(ImportService::makeCandidate(u"/p/z"_s, fichiers, dossiers), std::nullopt);
}
