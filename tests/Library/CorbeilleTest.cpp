// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Disque/Corbeille.h"
#include "platform/Trash/Trash.h"

#include "support/MagasinDeTest.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Photo files in a temporary folder, moved to the Trash of the test's own $XDG_DATA_HOME.
struct FilesInTheTrash : ::testing::Test {
    // The folder and what is left in it are deleted when the fixture goes, so each test starts
    // with an empty one.
    QTemporaryDir dossier;
    QString corbeille
        = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");

    QString chemin(const char* nom) const { return dossier.path() + QLatin1Char('/') + QLatin1String(nom); }

    // Writes the file, sends it to the Trash and returns where it was together with where it is
    // now, which is the pair that `Corbeille::remettre` takes. The check is an EXPECT because an
    // ASSERT can't be used in a function that returns a value.
    Corbeille::Deplacement jeter(const char* nom, const QByteArray& contenu)
    {
        const QString origine = chemin(nom);
        ecrireLeFichier(origine, contenu);
        const auto mise = Trash::mettre(origine);
        EXPECT_TRUE(mise.reussie()) << nom << ": " << mise.erreur.toStdString();
        return {origine, mise.dansLaCorbeille};
    }

    // The record is named after the file's name in the Trash, not its original name, because the
    // two differ once the Trash has renamed a file. For example `files/X.jpg` goes with
    // `info/X.jpg.trashinfo`.
    QString fiche(const Corbeille::Deplacement& d) const
    {
        return corbeille + QStringLiteral("/info/") + QFileInfo(d.corbeille).fileName() + QStringLiteral(".trashinfo");
    }
};

} // namespace

TEST_F(FilesInTheTrash, goInTheHomeTrashWithTheirRecordAndComeBackWithoutIt)
{
    const auto d = jeter("IMG_0001.CR2", "raw bytes");
    EXPECT_FALSE(existeIci(d.origine));
    EXPECT_TRUE(d.corbeille.startsWith(corbeille + QStringLiteral("/files/"))) << d.corbeille.toStdString();
    ASSERT_TRUE(existeIci(fiche(d)));

    // The return value is the number of files that were really put back.
    EXPECT_EQ(Corbeille::remettre({d}), 1);
    EXPECT_EQ(lireLeFichier(d.origine), "raw bytes");
    EXPECT_FALSE(existeIci(d.corbeille));
    EXPECT_FALSE(existeIci(fiche(d)));

    // A second undo finds nothing left in the Trash.
    EXPECT_EQ(Corbeille::remettre({d}), 0);
    EXPECT_EQ(lireLeFichier(d.origine), "raw bytes");
}

TEST_F(FilesInTheTrash, comeBackToTheirOwnPlaceWhenTheTrashRenamedOneOfThem)
{
    QDir().mkpath(chemin("a"));
    QDir().mkpath(chemin("b"));
    // Both files have the same name but come from different folders, so the Trash has to rename
    // one of them. Only the recorded origin can then tell which photo belongs in which folder.
    const auto premier = jeter("a/IMG_0001.jpg", "first");
    const auto second = jeter("b/IMG_0001.jpg", "second");
    ASSERT_NE(premier.corbeille, second.corbeille);

    EXPECT_EQ(Corbeille::remettre({premier, second}), 2);
    EXPECT_EQ(lireLeFichier(premier.origine), "first");
    EXPECT_EQ(lireLeFichier(second.origine), "second");
}

TEST_F(FilesInTheTrash, thatCannotComeBackAreSkippedAndTheOthersStillCome)
{
    // Each of these four files gets its own fate below: its name is taken again, its trashed copy
    // is deleted, its folder is removed, or nothing happens to it.
    const auto occupe = jeter("IMG_0001.jpg", "trashed photo");
    const auto supprime = jeter("IMG_0001.xmp", "sidecar");
    QDir().mkpath(chemin("gone"));
    const auto sansDossier = jeter("gone/IMG_0002.jpg", "folder gone");
    const auto normal = jeter("IMG_0003.jpg", "normal");

    ecrireLeFichier(occupe.origine, "a new file took the name");
    ASSERT_TRUE(QFile::remove(supprime.corbeille));
    ASSERT_TRUE(QDir(chemin("gone")).removeRecursively());

    // The one file that can return comes last in the list, so a count of 1 also proves that the
    // three failures before it did not stop the loop.
    EXPECT_EQ(Corbeille::remettre({occupe, supprime, sansDossier, normal}), 1);
    // Nothing is overwritten: both files stay where they are.
    EXPECT_EQ(lireLeFichier(occupe.origine), "a new file took the name");
    EXPECT_EQ(lireLeFichier(occupe.corbeille), "trashed photo");
    // The record has to stay with the file that was skipped, since it holds the information needed
    // to restore it later.
    EXPECT_TRUE(existeIci(fiche(occupe)));
    EXPECT_FALSE(existeIci(supprime.origine));
    EXPECT_FALSE(existeIci(chemin("gone"))); // not re-created
    EXPECT_EQ(lireLeFichier(sansDossier.corbeille), "folder gone");
    EXPECT_EQ(lireLeFichier(normal.origine), "normal");
}

TEST_F(FilesInTheTrash, takenByADanglingLinkAreNotPutBackEither)
{
    const auto d = jeter("IMG_0004.jpg", "photo");
    // The link sits at the photo's original path and points to nothing. An existence test that
    // follows links would report the path as free, so the link itself has to be noticed.
    ASSERT_TRUE(QFile::link(chemin("nowhere"), d.origine));
    EXPECT_EQ(Corbeille::remettre({d}), 0);
    EXPECT_TRUE(QFileInfo(d.origine).isSymLink());
    EXPECT_EQ(lireLeFichier(d.corbeille), "photo");
}

TEST(EmptyTrashMoves, putNothingBack)
{
    EXPECT_EQ(Corbeille::remettre({}), 0);
}
