// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Aide/PieceJointe.h"

#include "support/SousLInterface.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Reads files through PiecesJointes::lire and checks both outcomes: the attachment with its name
// and bytes, or a refusal with its case and message. Each test puts a path in a temporary folder
// that goes with the fixture, so the tests share no files. The interface is held in French because
// the refusal sentence is compared word for word.
class AnAttachment : public ::testing::Test {
protected:
    // A file of `taille` bytes, filled with a repeated pattern (sparse when `creux`).
    QString fichier(const QString& nom, qint64 taille, bool creux = false)
    {
        const QString chemin = dossier.filePath(nom);
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        if (creux) {
            EXPECT_TRUE(f.resize(taille));
        } else {
            QByteArray octets(taille, Qt::Uninitialized);
            // The pattern depends on the position, so the first and last bytes tell whether the
            // whole file came back. A size of 0 skips the loop and leaves an empty file.
            for (qint64 i = 0; i < taille; ++i)
                octets[i] = char('a' + i % 26);
            f.write(octets);
        }
        return chemin;
    }

    QTemporaryDir dossier;
    SousLInterface enFrancais{LangueInterface::francais};
};

TEST_F(AnAttachment, acceptsUpToFourMegabytesExactlyAndRefusesOneByteMore)
{
    const auto juste = PiecesJointes::lire(fichier(u"juste.png"_s, PiecesJointes::tailleMaximale));
    ASSERT_TRUE(juste);
    EXPECT_EQ(u"juste.png"_s, juste->nom);
    EXPECT_EQ(4'194'304, juste->donnees.size());
    EXPECT_EQ('a', juste->donnees.front());
    // 4,194,303 % 26 is 9, so the last byte must be 'j'.
    EXPECT_EQ(char('a' + (4'194'304 - 1) % 26), juste->donnees.back());

    const auto trop = PiecesJointes::lire(fichier(u"trop.png"_s, PiecesJointes::tailleMaximale + 1));
    ASSERT_FALSE(trop);
    EXPECT_EQ(RefusDePiece::Cas::tropLourde, trop.echec().cas);
    EXPECT_EQ(u"Ce fichier dépasse 4 Mo. Une capture d'écran suffit presque toujours."_s, trop.echec().message());
}

// A file of a terabyte is refused by its size, before any byte is read: reading it first would
// hold the window and fill the memory.
TEST_F(AnAttachment, refusesAHugeFileByItsSizeWithoutReadingIt)
{
    const QString chemin = dossier.filePath(u"enorme.mov"_s);
    {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The inner block closes the file before it is read. The cast comes before the shift
        // because 1 << 40 does not fit an int.
        if (!f.resize((qint64(1) << 40) + 1))
            GTEST_SKIP() << "this file system holds no sparse file of a terabyte";
    }
    const auto lue = PiecesJointes::lire(chemin);
    ASSERT_FALSE(lue);
    EXPECT_EQ(RefusDePiece::Cas::tropLourde, lue.echec().cas);
}

TEST_F(AnAttachment, findsNothingToJoinInAFolderADeviceOrAMissingFile)
{
    // /dev/zero opens and gives bytes without end, so trying to read it whole would not finish.
    const QString absents[] = {dossier.path(), u"/dev/zero"_s, dossier.filePath(u"absent.png"_s)};
    for (const QString& chemin : absents) {
        SCOPED_TRACE(chemin.toStdString());
        const auto lue = PiecesJointes::lire(chemin);
        ASSERT_FALSE(lue);
        EXPECT_EQ(RefusDePiece::Cas::illisible, lue.echec().cas);
        EXPECT_TRUE(lue.echec().message().isEmpty());
    }
}

TEST_F(AnAttachment, joinsAnEmptyFile)
{
    // Empty is a success with no bytes, distinct from the illisible refusal above.
    const auto vide = PiecesJointes::lire(fichier(u"vide.txt"_s, 0));
    ASSERT_TRUE(vide);
    EXPECT_TRUE(vide->donnees.isEmpty());
}

} // namespace
