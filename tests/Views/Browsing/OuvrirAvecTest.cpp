// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/OuvrirAvec.h"
#include "Views/Browsing/ElementDeMenu.h"

#include "support/AffichageQt.h"
#include "support/SousLInterface.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A desktop of its own: two XDG_DATA_DIRS folders of launchers with their MIME index (two of the
// same name, the second one the default for JPEG and TIFF in mimeapps.list; one only for JPEG;
// one in the second folder), each launcher a script that writes the arguments it receives. The desktop's
// applications are read once per process, so the folders are set before anything asks.
struct UnBureauDeTest : ::testing::Test {
    SousLInterface francais{LangueInterface::francais};
    static inline QTemporaryDir* racine = nullptr;

    static QString chemin(const QString& relatif) { return racine->path() + QLatin1Char('/') + relatif; }
    static void ecrire(const QString& relatif, const QByteArray& octets, bool executable = false)
    {
        QDir().mkpath(QFileInfo(chemin(relatif)).path());
        QFile f(chemin(relatif));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
        f.close();
        if (executable)
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    static void lanceur(const QString& relatif, const QString& nom, const QString& types, const QString& trace)
    {
        const QString script = relatif + u".sh"_qs;
        // The trace appears whole, by a rename, so that a test sees it only once it is written.
        ecrire(script,
            (u"#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"_qs + chemin(trace) + u".part' && mv '"_qs
                + chemin(trace) + u".part' '"_qs + chemin(trace) + u"'\n"_qs)
                .toUtf8(),
            true);
        ecrire(relatif,
            (u"[Desktop Entry]\nType=Application\nName="_qs + nom + u"\nExec="_qs + chemin(script)
                + u" %F\nMimeType="_qs + types + u"\n"_qs)
                .toUtf8());
    }

    static bool dansLEnfant() { return qEnvironmentVariableIsSet("PICTAVO_BUREAU_DE_TEST"); }

    // GIO reads the desktop's folders once per process: each case runs in a new process of this
    // program, which sets them first. False in this process (the case ran in the child).
    static bool dansUnProcessNeuf()
    {
        if (dansLEnfant())
            return true;
        const auto* cas = ::testing::UnitTest::GetInstance()->current_test_info();
        QProcess enfant;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(u"PICTAVO_BUREAU_DE_TEST"_qs, u"1"_qs);
        enfant.setProcessEnvironment(env);
        enfant.setProcessChannelMode(QProcess::MergedChannels);
        enfant.start(QCoreApplication::applicationFilePath(),
            {u"--gtest_filter="_qs + QString::fromUtf8(cas->test_suite_name()) + u"."_qs
                + QString::fromUtf8(cas->name())});
        EXPECT_TRUE(enfant.waitForFinished(120000));
        const QString sortie = QString::fromUtf8(enfant.readAll());
        EXPECT_EQ(enfant.exitCode(), 0) << sortie.toStdString();
        EXPECT_TRUE(sortie.contains(u"[  PASSED  ] 1 test"_qs)) << sortie.toStdString();
        return false;
    }

    static void SetUpTestSuite()
    {
        if (!dansLEnfant())
            return;
        racine = new QTemporaryDir;
        lanceur(u"a/applications/visionneuse.desktop"_qs, u"Visionneuse"_qs, u"image/jpeg;image/tiff;"_qs, u"v.txt"_qs);
        lanceur(u"a/applications/visionneuse-bis.desktop"_qs, u"Visionneuse"_qs, u"image/jpeg;image/tiff;"_qs,
            u"vbis.txt"_qs);
        lanceur(u"a/applications/retoucheur10.desktop"_qs, u"Retoucheur 10"_qs, u"image/jpeg;image/tiff;"_qs,
            u"r10.txt"_qs);
        lanceur(
            u"a/applications/retoucheur9.desktop"_qs, u"Retoucheur 9"_qs, u"image/jpeg;image/tiff;"_qs, u"r9.txt"_qs);
        lanceur(u"a/applications/jpegseul.desktop"_qs, u"Jpeg seul"_qs, u"image/jpeg;"_qs, u"j.txt"_qs);
        lanceur(u"b/applications/album.desktop"_qs, u"Album"_qs, u"image/jpeg;image/tiff;"_qs, u"album.txt"_qs);
        // The index the desktop's package tools keep beside the launchers.
        ecrire(u"a/applications/mimeinfo.cache"_qs,
            "[MIME Cache]\nimage/jpeg=visionneuse.desktop;visionneuse-bis.desktop;retoucheur10.desktop;"
            "retoucheur9.desktop;jpegseul.desktop;\nimage/tiff=visionneuse.desktop;visionneuse-bis.desktop;"
            "retoucheur10.desktop;retoucheur9.desktop;\n");
        ecrire(u"b/applications/mimeinfo.cache"_qs,
            "[MIME Cache]\nimage/jpeg=album.desktop;\nimage/tiff=album.desktop;\n");
        ecrire(u"a/applications/mimeapps.list"_qs,
            "[Default Applications]\nimage/jpeg=visionneuse-bis.desktop\nimage/tiff=visionneuse-bis.desktop\n");
        ecrire(u"a/applications/casse.desktop"_qs, "pas un lanceur");
        lanceur(u"ailleurs/intrus.desktop"_qs, u"Intrus"_qs, u"image/jpeg;"_qs, u"i.txt"_qs);
        // The MIME database of the machine, without its applications.
        QString dossiers = qEnvironmentVariable("XDG_DATA_DIRS");
        if (dossiers.isEmpty())
            dossiers = u"/usr/local/share:/usr/share"_qs;
        for (const QString& d : dossiers.split(QLatin1Char(':'), Qt::SkipEmptyParts))
            if (QFileInfo::exists(d + u"/mime/mime.cache"_qs)) {
                QFile::link(d + u"/mime"_qs, chemin(u"a/mime"_qs));
                break;
            }
        qputenv("XDG_DATA_DIRS", (chemin(u"a"_qs) + u":"_qs + chemin(u"b"_qs)).toUtf8());
        for (const auto& f : {u"1.jpg"_qs, u"2.JPG"_qs, u"un nom; avec espaces.jpeg"_qs, u"4.tif"_qs})
            ecrire(u"photos/"_qs + f, "x");
    }
    static void TearDownTestSuite()
    {
        delete racine;
        racine = nullptr;
    }

    static QStringList photos(std::initializer_list<const char*> noms)
    {
        QStringList l;
        for (const char* n : noms)
            l << chemin(u"photos/"_qs + QString::fromUtf8(n));
        return l;
    }
    static QStringList lignes(const QMenu& menu)
    {
        QStringList l;
        for (QAction* a : menu.actions())
            l << (a->isSeparator() ? u"---"_qs : a->text());
        return l;
    }
    // The arguments a launcher wrote, once it has run.
    static QStringList trace(const QString& nom)
    {
        QFile f(chemin(nom));
        (void)QTest::qWaitFor([&] { return f.exists(); }, 60000);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

TEST_F(UnBureauDeTest, TheMenuListsTheApplicationsOfAllTheFilesTheDefaultFirst)
{
    if (!dansUnProcessNeuf())
        return;
    // Three JPEG and one TIFF: "Jpeg seul" does not open the TIFF; of the two "Visionneuse" the
    // default stays; numbers in names compare by value.
    std::unique_ptr<QMenu> menu(OuvrirAvec::menu(photos({"1.jpg", "2.JPG", "un nom; avec espaces.jpeg", "4.tif"})));
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_EQ(menu->title(), u"Ouvrir avec"_qs);
    EXPECT_EQ(lignes(*menu),
        (QStringList{u"Visionneuse (par défaut)"_qs, u"---"_qs, u"Album"_qs, u"Retoucheur 9"_qs, u"Retoucheur 10"_qs,
            u"---"_qs, u"Autre…"_qs}));
    const auto applis = OuvrirAvec::applications(photos({"1.jpg"}).first());
    ASSERT_FALSE(applis.isEmpty());
    EXPECT_EQ(applis.first().url, chemin(u"a/applications/visionneuse-bis.desktop"_qs));
    EXPECT_TRUE(applis.first().parDefaut);
    EXPECT_TRUE(lignes(*std::unique_ptr<QMenu>(OuvrirAvec::menu(photos({"1.jpg"})))).contains(u"Jpeg seul"_qs));

    // No file: the menu is disabled, with "Autre…" alone.
    std::unique_ptr<QMenu> vide(OuvrirAvec::menu({}));
    EXPECT_FALSE(vide->isEnabled());
    EXPECT_EQ(lignes(*vide), QStringList{u"Autre…"_qs});
}

TEST_F(UnBureauDeTest, AnApplicationReceivesTheFilesAsAList)
{
    if (!dansUnProcessNeuf())
        return;
    const QStringList fichiers = photos({"un nom; avec espaces.jpeg", "1.jpg"});
    std::unique_ptr<QMenu> menu(OuvrirAvec::menu(fichiers));
    for (QAction* a : menu->actions())
        if (a->text() == u"Album"_qs)
            a->trigger();
    EXPECT_EQ(trace(u"album.txt"_qs), fichiers);
}

TEST_F(UnBureauDeTest, AChosenLauncherMustLieInTheApplicationsFoldersAndLoad)
{
    if (!dansUnProcessNeuf())
        return;
    const auto album = OuvrirAvec::applicationDuFichier(chemin(u"b/applications/album.desktop"_qs));
    ASSERT_TRUE(album);
    EXPECT_EQ(album->nom, u"Album"_qs);
    EXPECT_FALSE(OuvrirAvec::applicationDuFichier(chemin(u"ailleurs/intrus.desktop"_qs)));
    EXPECT_FALSE(OuvrirAvec::applicationDuFichier(chemin(u"a/applications/casse.desktop"_qs)));
    EXPECT_FALSE(OuvrirAvec::applicationDuFichier(chemin(u"a/applications/../../ailleurs/intrus.desktop"_qs)));
    EXPECT_FALSE(OuvrirAvec::ouvrir(photos({"1.jpg"}), chemin(u"a/applications/casse.desktop"_qs)));
}

TEST_F(UnBureauDeTest, ANotedFileIsReportedOncePerChange)
{
    if (!dansUnProcessNeuf())
        return;
    const QString fichier = photos({"4.tif"}).first();
    const auto toucher = [&](int secondes) {
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(secondes), QFileDevice::FileModificationTime));
    };
    OuvrirAvec::noter({fichier});
    (void)OuvrirAvec::fichiersModifies();
    EXPECT_FALSE(OuvrirAvec::fichiersModifies().contains(fichier));
    toucher(60);
    toucher(70); // twice before the return
    EXPECT_EQ(OuvrirAvec::fichiersModifies().count(fichier), 1);
    EXPECT_FALSE(OuvrirAvec::fichiersModifies().contains(fichier));
    toucher(80);
    EXPECT_TRUE(OuvrirAvec::fichiersModifies().contains(fichier));
}

} // namespace
