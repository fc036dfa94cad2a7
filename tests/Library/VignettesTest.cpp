// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Vignettes/Vignettes.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "platform/Store/ModelContainer.h"

#include "support/MagasinDeTest.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Checks where thumbnails are stored, how they are written, touched and removed, and which ones
// count as stale against their photo files. The thumbnail folder is a process-wide setting, so
// each test points it into its own temporary directory and the old value is put back before that
// directory is destroyed. The helpers build predictable identifiers and give files chosen
// modification times, which lets the age tests run without waiting. The folder itself is not
// created here: the first write has to do that.
struct AThumbnailFolder : ::testing::Test {
    QTemporaryDir racine;
    QString dossier = racine.filePath(QStringLiteral("Vignettes Pictavo"));
    const QString avant = dossierDesVignettes();

    void SetUp() override { definirLeDossierDesVignettes(dossier); }
    void TearDown() override { definirLeDossierDesVignettes(avant); }

    // Pads n to twelve decimal digits for the last group, so id(1) ends in 000000000001. Decimal
    // digits are valid hexadecimal, so the text parses for every n from 0 up.
    static QUuid id(int n)
    {
        return QUuid(QStringLiteral("0a1b2c3d-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
    }

    // Returns void because the ASSERT macros need it; a failure leaves this helper but not the
    // test that called it. ReadWrite does not truncate, so the content survives the change of
    // date.
    static void dater(const QString& chemin, const QDateTime& date)
    {
        QFile fichier(chemin);
        ASSERT_TRUE(fichier.open(QIODevice::ReadWrite));
        ASSERT_TRUE(fichier.setFileTime(date, QFileDevice::FileModificationTime));
    }
    // A file written at `date`.
    QString fichier(const QString& nom, const QDateTime& date)
    {
        // The path lies beside the thumbnail folder, not in it, so photo files never mix with
        // thumbnails.
        const QString chemin = racine.filePath(nom);
        ecrireLeFichier(chemin, "photo");
        // The date has to be set after the write, which would otherwise reset the modification
        // time.
        dater(chemin, date);
        return chemin;
    }
    void vignette(const QUuid& identifiant, const QDateTime& date)
    {
        ASSERT_TRUE(ecrireLaVignette("jpeg", identifiant));
        dater(cheminDeLaVignette(identifiant), date);
    }
};

} // namespace

TEST_F(AThumbnailFolder, liesBesideAFileStoreAndInTheTemporaryFolderForAStoreInMemory)
{
    QDir().mkpath(racine.filePath(QStringLiteral("Pictavo")));
    auto surDisque = ModelContainer::ouvrir(schemaDeLaBibliotheque(),
        ConfigurationDuStockage::fichier(racine.filePath(QStringLiteral("Pictavo/default.store"))));
    // This changes the process-wide folder that SetUp chose; TearDown restores the value from
    // before the test.
    configurerLeDossierDesVignettes(*surDisque);
    EXPECT_EQ(dossierDesVignettes(), racine.filePath(QStringLiteral("Pictavo/Vignettes Pictavo")));

    auto enMemoire = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::memoire());
    configurerLeDossierDesVignettes(*enMemoire);
    // The user id in the path keeps the in-memory stores of different users apart in a shared
    // temporary directory.
    EXPECT_EQ(dossierDesVignettes(),
        QDir::tempPath() + QStringLiteral("/pictavo-%1/Vignettes Pictavo en mémoire").arg(::getuid()));

    // A file configuration on /dev/null gets the same folder as a store in memory, not
    // /dev/Vignettes Pictavo.
    EXPECT_EQ(dossierDesVignettesPour(ConfigurationDuStockage::fichier(QStringLiteral("/dev/null"))),
        QDir::tempPath() + QStringLiteral("/pictavo-%1/Vignettes Pictavo en mémoire").arg(::getuid()));
    EXPECT_EQ(dossierDesVignettesPour(ConfigurationDuStockage::fichier(QStringLiteral("/srv/photos/default.store"))),
        QStringLiteral("/srv/photos/Vignettes Pictavo"));
}

TEST_F(AThumbnailFolder, namesEachFileByTheUpperCaseIdentifierAndCreatesTheFolderOnFirstWrite)
{
    // The identifier is given in lower case with braces; the file name has neither.
    const QUuid identifiant(QStringLiteral("{6f9619ff-8b86-d011-b42d-00c04fc964ff}"));
    // SetUp merely names the folder, so its absence here proves that the write below creates it.
    EXPECT_FALSE(QFileInfo::exists(dossier));
    ASSERT_TRUE(ecrireLaVignette("premier", identifiant));
    const QString attendu = dossier + QStringLiteral("/6F9619FF-8B86-D011-B42D-00C04FC964FF.jpg");
    EXPECT_EQ(cheminDeLaVignette(identifiant), attendu);
    EXPECT_EQ(lireLeFichier(attendu), "premier");

    ASSERT_TRUE(ecrireLaVignette("second", identifiant));
    EXPECT_EQ(lireLeFichier(attendu), "second");
    // Nothing but the thumbnail is left behind by the atomic write.
    EXPECT_EQ(QDir(dossier).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 1);
}

TEST_F(AThumbnailFolder, reportsAWriteThatCannotHappen)
{
    // An ordinary file takes the folder's path, so the folder can't be created and the write must
    // return false without replacing that file.
    ecrireLeFichier(dossier, "un fichier à la place du dossier");
    EXPECT_FALSE(ecrireLaVignette("jpeg", id(1)));
    EXPECT_EQ(lireLeFichier(dossier), "un fichier à la place du dossier");
}

TEST_F(AThumbnailFolder, removesTheListedThumbnailsAndSkipsMissingOnesSilently)
{
    for (int n : {1, 2, 3})
        ASSERT_TRUE(ecrireLaVignette("jpeg", id(n)));
    // id(9) was never written, and the second id(1) is already gone when its turn comes; neither
    // may stop the removal of id(3).
    supprimerLesVignettes({id(1), id(9), id(3), id(1)});
    EXPECT_FALSE(QFileInfo::exists(cheminDeLaVignette(id(1))));
    EXPECT_TRUE(QFileInfo::exists(cheminDeLaVignette(id(2))));
    EXPECT_FALSE(QFileInfo::exists(cheminDeLaVignette(id(3))));

    // Not even the folder is needed.
    definirLeDossierDesVignettes(racine.filePath(QStringLiteral("absent")));
    supprimerLesVignettes({id(2)});
    EXPECT_FALSE(QFileInfo::exists(racine.filePath(QStringLiteral("absent"))));
}

TEST_F(AThumbnailFolder, touchesOnlyAThumbnailThatExists)
{
    const QDateTime autrefois = QDateTime::currentDateTimeUtc().addDays(-3);
    vignette(id(1), autrefois);
    toucherLaVignette(id(1));
    toucherLaVignette(id(2));
    // The old date is three days back and a touch sets it to about now, so comparing with two days
    // later leaves a day of slack.
    EXPECT_GT(QFileInfo(cheminDeLaVignette(id(1))).lastModified(), autrefois.addDays(2));
    EXPECT_FALSE(QFileInfo::exists(cheminDeLaVignette(id(2))));
}

TEST_F(AThumbnailFolder, findsThumbnailsOlderThanTheLatestOfTheirFilesByMoreThanTheMargin)
{
    // A base one day in the past keeps every offset below, at most 10 s, out of the future.
    const QDateTime t = QDateTime::currentDateTimeUtc().addDays(-1);
    struct Cas {
        const char* nom;
        std::optional<int> vignette; // seconds from t; none: no thumbnail file
        QList<int> fichiers;         // seconds from t of each file that exists
        int absents;                 // number of listed paths that do not exist
        bool perimee;
    };
    // With a margin of 2 s, a thumbnail at 0 is stale for a file at 3 but not for one at 2, since
    // the comparison is strict. With files at 0 and 10 the latest decides. Paths that don't exist
    // are ignored, and with no readable file or no thumbnail there is nothing to compare, so the
    // answer is not stale.
    const QList<Cas> cas = {
        {"written 1 s before the file", 0, {1}, 0, false},
        {"written 3 s before the file", 0, {3}, 0, true},
        {"written exactly the margin before the file", 0, {2}, 0, false},
        {"written after the file", 5, {1}, 0, false},
        {"older than the twin only", 0, {0, 10}, 0, true},
        {"files that cannot be read", 0, {}, 2, false},
        {"one readable file among missing ones", 0, {10}, 1, true},
        {"no thumbnail file", std::nullopt, {10}, 0, false},
        {"no files listed", 0, {}, 0, false},
    };
    QList<VignettesPerimees::Fiche> fiches;
    QList<QUuid> attendues;
    for (int i = 0; i < cas.size(); ++i) {
        const Cas& c = cas[i];
        VignettesPerimees::Fiche fiche{id(i), {}};
        if (c.vignette)
            vignette(fiche.id, t.addSecs(*c.vignette));
        for (int j = 0; j < c.fichiers.size(); ++j)
            fiche.fichiers.push_back(fichier(QStringLiteral("p%1-%2.jpg").arg(i).arg(j), t.addSecs(c.fichiers[j])));
        // These paths are listed in the record but never written.
        for (int j = 0; j < c.absents; ++j)
            fiche.fichiers.push_back(racine.filePath(QStringLiteral("absent-%1-%2.jpg").arg(i).arg(j)));
        fiches.push_back(fiche);
        if (c.perimee)
            attendues.push_back(fiche.id);
    }
    // All records go through a single call, so a wrong answer for one can't hide behind separate
    // runs. The stale ones are at indexes 1, 4 and 6.
    const QList<QUuid> trouvees = VignettesPerimees::perimees(fiches, 2.0);
    // Checking case by case first puts the name of the failing case in the output, which the list
    // comparison below can't do.
    for (int i = 0; i < cas.size(); ++i)
        EXPECT_EQ(trouvees.contains(id(i)), cas[i].perimee) << cas[i].nom;
    EXPECT_EQ(trouvees, attendues); // in the order given
}
