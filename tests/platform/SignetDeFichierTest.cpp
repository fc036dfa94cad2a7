// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Bookmarks/SignetDeFichier.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// A photo folder with a year per subfolder.
struct APhotoTree : ::testing::Test {
    // The temporary folder is new for each test and is removed with the fixture, so no file is
    // left for another test to find.
    QTemporaryDir dossier;
    QString chemin(const char* relatif) const { return dossier.path() + QLatin1Char('/') + QString::fromUtf8(relatif); }
    // The parent folders are made first, since opening a file for writing does not create them.
    // The ASSERT leaves this helper only; the test itself goes on.
    void ecrire(const char* relatif, const QByteArray& octets)
    {
        QDir().mkpath(QFileInfo(chemin(relatif)).path());
        QFile fichier(chemin(relatif));
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write(octets);
    }
    // Both paths lie in the same temporary folder, so this is a plain rename and the file keeps
    // its inode. The move would otherwise produce another file, which a bookmark rightly does not
    // follow.
    void deplacer(const char* de, const char* vers)
    {
        QDir().mkpath(QFileInfo(chemin(vers)).path());
        ASSERT_TRUE(QFile::rename(chemin(de), chemin(vers)));
    }
    // A failed step is reported and then replaced by an empty bookmark, so the test goes on to a
    // failed comparison and not to the reading of an empty optional.
    SignetDeFichier signer(const char* relatif)
    {
        const auto signet = SignetDeFichier::creer(chemin(relatif));
        EXPECT_TRUE(signet.has_value());
        // Always through the stored form, as the records keep it.
        const auto relu = SignetDeFichier::depuisDonnees(signet.value_or(SignetDeFichier{}).donnees());
        EXPECT_TRUE(relu.has_value());
        return relu.value_or(SignetDeFichier{});
    }
};

} // namespace

TEST_F(APhotoTree, findsAFileMovedToASiblingFolderAndRenamedAndNotTheFileNowAtItsOldPath)
{
    ecrire("Photos/2023/IMG_0001.jpg", "the photo");
    ecrire("Photos/2023/IMG_0002.jpg", "another photo");
    const SignetDeFichier signet = signer("Photos/2023/IMG_0001.jpg");
    EXPECT_EQ(signet.resoudre(), chemin("Photos/2023/IMG_0001.jpg"));

    deplacer("Photos/2023/IMG_0001.jpg", "Photos/2024/Marché du matin.jpg");
    ecrire("Photos/2023/IMG_0001.jpg", "the photo"); // a copy, same bytes: still another file
    // Same path, name and bytes are not enough: the bookmark stands for the file itself, which now
    // lies in the 2024 folder.
    EXPECT_FALSE(signet.designe(chemin("Photos/2023/IMG_0001.jpg")));
    EXPECT_EQ(signet.resoudre(), chemin("Photos/2024/Marché du matin.jpg"));
}

TEST_F(APhotoTree, findsAFileWhoseFolderWasRenamed)
{
    ecrire("Photos/2023/Été/IMG_0001.jpg", "the photo");
    const SignetDeFichier signet = signer("Photos/2023/Été/IMG_0001.jpg");
    // The file keeps its name and its place in the folder; what no longer exists is a folder in
    // the middle of the stored path.
    ASSERT_TRUE(QDir().rename(chemin("Photos/2023/Été"), chemin("Photos/2023/Été à Lyon")));
    EXPECT_EQ(signet.resoudre(), chemin("Photos/2023/Été à Lyon/IMG_0001.jpg"));
}

TEST_F(APhotoTree, doesNotTakeANewFileAtTheOldPathForADeletedOne)
{
    ecrire("Photos/IMG_0001.jpg", "the photo");
    const SignetDeFichier signet = signer("Photos/IMG_0001.jpg");
    ASSERT_TRUE(QFile::remove(chemin("Photos/IMG_0001.jpg")));
    // Past the clock's tick, so that a recycled inode shows another birth time.
    QThread::msleep(30);
    ecrire("Photos/IMG_0001.jpg", "a new photo");
    EXPECT_EQ(signet.resoudre(), std::nullopt);
}

TEST_F(APhotoTree, doesNotFindAFileMovedFarAway)
{
    ecrire("Photos/2023/Été/IMG_0001.jpg", "the photo");
    const SignetDeFichier signet = signer("Photos/2023/Été/IMG_0001.jpg");
    // The file still exists, on the same disk, but six folders down another branch. The search is
    // bounded, so it reports nothing found.
    deplacer("Photos/2023/Été/IMG_0001.jpg", "Archives/Disque/2019/Vieux/Très/Loin/IMG_0001.jpg");
    EXPECT_EQ(signet.resoudre(), std::nullopt);
    // Nothing lies at the old path any more, and a bookmark can be made only for a file that is
    // there.
    EXPECT_EQ(SignetDeFichier::creer(chemin("Photos/2023/Été/IMG_0001.jpg")), std::nullopt);
}

TEST(ABookmarksBytes, areRefusedUnlessWholeAndWellFormed)
{
    // The two times in nanoseconds are above 2^53, so a passage through a double would change
    // their last digits and fail the comparison below.
    const SignetDeFichier signet{QStringLiteral("/photos/été/IMG_0001.jpg"), 2049, 1234567, 5'000'000,
        1'700'000'000'123'456'789, 1'600'000'000'000'000'001};
    const QByteArray octets = signet.donnees();
    const auto relu = SignetDeFichier::depuisDonnees(octets);
    ASSERT_TRUE(relu.has_value());
    EXPECT_EQ(relu->chemin, signet.chemin);
    EXPECT_EQ(relu->inode, signet.inode);
    EXPECT_EQ(relu->peripherique, signet.peripherique);
    EXPECT_EQ(relu->taille, signet.taille);
    EXPECT_EQ(relu->modifieLeNs, signet.modifieLeNs);
    EXPECT_EQ(relu->neLeNs, signet.neLeNs);

    // A path claiming four gigabytes.
    QByteArray enorme = octets.left(octets.size() - int(QFile::encodeName(signet.chemin).size()) - 4);
    enorme += QByteArray("\xff\xff\xff\xfe", 4) + "/x";
    SignetDeFichier relatif = signet;
    // donnees() writes a relative path without complaint; it is the reading that must refuse it.
    relatif.chemin = QStringLiteral("photos/IMG_0001.jpg");
    QByteArray versionInconnue = octets;
    // Byte 4 comes right after the four-byte mark "PVSG". Everything else in the copy stays valid,
    // so this byte alone must cause the refusal.
    versionInconnue[4] = 2;

    // The cases include one byte too few and one too many: bytes left over after a whole bookmark
    // are refused like missing ones.
    const QByteArray refuses[] = {
        QByteArray(), QByteArray("PVSG"), octets.left(octets.size() - 1), octets + "x",
        QByteArray("XXXX") + octets.mid(4), enorme, relatif.donnees(), versionInconnue,
        QByteArray("book\0\0\0\x04", 8) + octets, // another program's bookmark
    };
    for (const QByteArray& mauvais : refuses)
        EXPECT_EQ(SignetDeFichier::depuisDonnees(mauvais), std::nullopt) << mauvais.toHex().toStdString();
}
