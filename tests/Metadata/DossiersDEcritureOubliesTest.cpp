// SPDX-License-Identifier: GPL-3.0-or-later
#include "Metadata/DossiersDEcritureOublies.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// A folder holding a partial copy, last changed `il_y_a` seconds ago.
void dossierDEcriture(const QString& chemin, qint64 il_y_a)
{
    ASSERT_TRUE(QDir().mkpath(chemin));
    QFile copie(chemin + u"/IMG_1.JPG"_s);
    ASSERT_TRUE(copie.open(QIODevice::WriteOnly));
    copie.write(QByteArray(4096, 'x'));
    copie.close();
    const timespec quand{static_cast<time_t>(QDateTime::currentSecsSinceEpoch() - il_y_a), 0};
    const timespec temps[2] = {quand, quand};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(chemin).constData(), temps, 0), 0);
}

// A partial new file left beside an original, last changed `il_y_a` seconds ago.
void fichierDEcriture(const QString& chemin, qint64 il_y_a)
{
    QFile copie(chemin);
    ASSERT_TRUE(copie.open(QIODevice::WriteOnly));
    copie.write(QByteArray(4096, 'x'));
    copie.close();
    const timespec quand{static_cast<time_t>(QDateTime::currentSecsSinceEpoch() - il_y_a), 0};
    const timespec temps[2] = {quand, quand};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(chemin).constData(), temps, 0), 0);
}
} // namespace

TEST(LesDossiersDEcritureOublies, areSweptWhenOlderThanTheStartAndNothingElseIs)
{
    QTemporaryDir photos;
    const QDateTime debut = QDateTime::currentDateTimeUtc().addSecs(-60);
    const QString ancien = photos.filePath(u".pictavo-ecriture-aB3xYz"_s);
    const QString enCours = photos.filePath(u".pictavo-ecriture-Q9w8E7"_s);
    const QString autreNom = photos.filePath(u".pictavo-ecriture-garde"_s);
    dossierDEcriture(ancien, 3600);
    dossierDEcriture(enCours, 0); // made by a write of this run
    dossierDEcriture(autreNom, 3600);
    // A link of the right name to an old folder elsewhere: neither it nor its target goes.
    QTemporaryDir ailleurs;
    const QString cible = ailleurs.filePath(u"cible"_s);
    dossierDEcriture(cible, 3600);
    ASSERT_TRUE(QFile::link(cible, photos.filePath(u".pictavo-ecriture-lien01"_s)));

    EXPECT_EQ(DossiersDEcritureOublies::balayer({photos.path(), photos.path()}, debut), 1);
    EXPECT_FALSE(QFileInfo::exists(ancien));
    EXPECT_TRUE(QFileInfo::exists(enCours + u"/IMG_1.JPG"_s));
    EXPECT_TRUE(QFileInfo::exists(autreNom));
    EXPECT_TRUE(QFileInfo::exists(cible + u"/IMG_1.JPG"_s));
    EXPECT_TRUE(QFileInfo(photos.filePath(u".pictavo-ecriture-lien01"_s)).isSymLink());
}

TEST(LesFichiersDEcritureOublies, areSweptWhenOlderThanTheStartAndNothingElseIs)
{
    QTemporaryDir photos;
    const QDateTime debut = QDateTime::currentDateTimeUtc().addSecs(-60);
    const QString ancien = photos.filePath(u".pictavo-ecriture-k2Lm9Q"_s);
    const QString enCours = photos.filePath(u".pictavo-ecriture-Zt5pW1"_s);
    const QString autreNom = photos.filePath(u".pictavo-ecriture-IMG_1.JPG"_s);
    const QString photo = photos.filePath(u"IMG_1.JPG"_s);
    fichierDEcriture(ancien, 3600);
    fichierDEcriture(enCours, 0); // being written by this run
    fichierDEcriture(autreNom, 3600);
    fichierDEcriture(photo, 3600);
    // A link of the right name to an old file elsewhere: neither it nor its target goes.
    QTemporaryDir ailleurs;
    const QString cible = ailleurs.filePath(u"cible.jpg"_s);
    fichierDEcriture(cible, 3600);
    ASSERT_TRUE(QFile::link(cible, photos.filePath(u".pictavo-ecriture-lien02"_s)));

    EXPECT_EQ(DossiersDEcritureOublies::balayer({photos.path()}, debut), 1);
    EXPECT_FALSE(QFileInfo::exists(ancien));
    for (const QString& garde : {enCours, autreNom, photo, cible})
        EXPECT_TRUE(QFileInfo::exists(garde)) << garde.toStdString();
    EXPECT_TRUE(QFileInfo(photos.filePath(u".pictavo-ecriture-lien02"_s)).isSymLink());
}

// The start reads the folders from the paths alone: the same folders QFileInfo gives, each once.
TEST(LesDossiersDesPhotos, areTheFoldersOfTheirFilesEachOnceInTheOrderFirstMet)
{
    const QStringList chemins{u"/photos/2024/IMG_1.JPG"_s, u"/photos/2024/IMG_2.JPG"_s, u"/photos/2025/IMG_3.JPG"_s,
        u"/photos/2024/IMG_4.JPG"_s, u"/IMG_5.JPG"_s, u"/photos/Été à Brest/IMG_6.JPG"_s, u"relatif/IMG_7.JPG"_s,
        u"/photos/2025/IMG_8.JPG"_s};
    QStringList attendus;
    for (const QString& chemin : chemins) {
        if (!attendus.contains(QFileInfo(chemin).absolutePath()))
            attendus.append(QFileInfo(chemin).absolutePath());
    }
    EXPECT_EQ(DossiersDEcritureOublies::dossiersDesChemins(chemins), attendus);
    EXPECT_TRUE(DossiersDEcritureOublies::dossiersDesChemins({}).isEmpty());
}
