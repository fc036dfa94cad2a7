// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Fenetres/IconesDePanneau.h"

#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QUuid>

#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QByteArray debutJpeg = QByteArray::fromHex("ffd8ffe000104a46494600010100000100010000");
const QByteArray debutGzip = QByteArray::fromHex("1f8b0800000000000003");
const QByteArray debutPng = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");

struct Fichier {
    QString nom;
    QByteArray contenu;
};

// Names that name one kind, several, or none; contents that agree with the name or not.
const std::vector<Fichier> fichiers{
    {u"IMG_0001.JPG"_s, debutJpeg},
    {u"img_0002.jpeg"_s, debutJpeg},
    {u"IMG_0003.CR2"_s, "II*\0"_ba},
    {u"menteur.png"_s, debutJpeg},
    {u"archive.tar.gz"_s, debutGzip},
    {u"README"_s, "Lisez-moi\n"_ba},
    {u"README.md"_s, "# Titre\n"_ba},
    {u"Makefile"_s, "all:\n\ttrue\n"_ba},
    {u"sans-suffixe"_s, debutPng},
    {u"vide.inconnu"_s, {}},
    {u"notes.txt"_s, "texte\n"_ba},
    {u"programme.desktop"_s, "[Desktop Entry]\nName=X\n"_ba},
    {u".cache"_s, "x"_ba},
};

// A folder of `nombre` empty files whose names no test matched yet in this process.
struct DossierNeuf {
    QTemporaryDir dossier;
    QStringList chemins;

    explicit DossierNeuf(int nombre)
    {
        const QString neuf = QUuid::createUuid().toString(QUuid::Id128);
        for (int i = 0; i < nombre; ++i) {
            QFile fichier(QDir(dossier.path()).filePath(u"%1_%2.JPG"_s.arg(neuf).arg(i)));
            if (fichier.open(QIODevice::WriteOnly))
                chemins << fichier.fileName();
        }
    }
};

} // namespace

// A file panel's rows show the kind Qt's own provider gives, for every kind of name and content,
// for folders and links, and again when asked twice; with the folder's names matched ahead on a
// worker thread, while the panel asks, or not at all.
TEST(LesIconesDUnPanneau, donnentLeGenreQueDonneQt)
{
    for (const bool prepare : {false, true}) {
        QTemporaryDir dossier;
        ASSERT_TRUE(dossier.isValid());
        QDir racine(dossier.path());
        QStringList chemins;
        for (const Fichier& f : fichiers) {
            QFile fichier(racine.filePath(f.nom));
            ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
            fichier.write(f.contenu);
            chemins << fichier.fileName();
        }
        ASSERT_TRUE(racine.mkdir(u"Voyage"_s));
        chemins << racine.filePath(u"Voyage"_s);
        ASSERT_TRUE(QFile::link(racine.filePath(u"IMG_0001.JPG"_s), racine.filePath(u"lien.JPG"_s)));
        ASSERT_TRUE(QFile::link(racine.filePath(u"parti.JPG"_s), racine.filePath(u"lien-casse.JPG"_s)));
        ASSERT_TRUE(QFile::link(racine.filePath(u"Voyage"_s), racine.filePath(u"lien-dossier"_s)));
        chemins << racine.filePath(u"lien.JPG"_s) << racine.filePath(u"lien-casse.JPG"_s)
                << racine.filePath(u"lien-dossier"_s) << u"/"_s;

        const QFileIconProvider deQt;
        IconesDePanneau icones;
        if (prepare)
            icones.preparerLeDossier(dossier.path());
        for (int tour = 0; tour < 2; ++tour)
            for (const QString& chemin : chemins) {
                const QFileInfo info(chemin);
                EXPECT_EQ(icones.type(info).toStdString(), deQt.type(info).toStdString())
                    << chemin.toStdString() << " (tour " << tour << ", " << prepare << ")";
            }
    }
}

// A panel closed while its folder's names are still being matched: the worker stops, nothing is
// left to it.
TEST(LesIconesDUnPanneau, sontFermeesPendantQueLeDossierSePrepare)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    for (int i = 0; i < 2000; ++i) {
        QFile fichier(QDir(dossier.path()).filePath(u"IMG_%1.JPG"_s.arg(i)));
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    }
    for (int tour = 0; tour < 5; ++tour) {
        auto icones = std::make_unique<IconesDePanneau>();
        icones->preparerLeDossier(dossier.path());
        EXPECT_FALSE(icones->type(QFileInfo(QDir(dossier.path()).filePath(u"IMG_7.JPG"_s))).isEmpty());
        icones.reset();
    }
    QThreadPool::globalInstance()->waitForDone();
}

// The kinds of a folder's names, found once, serve every later panel: the folder prepared while
// the program is at rest, or shown by an earlier panel. The names are not matched again.
TEST(LesIconesDUnPanneau, serventLesNomsDejaTrouvesAuxPanneauxSuivants)
{
    const QFileIconProvider deQt;
    for (const bool auRepos : {true, false}) {
        SCOPED_TRACE(auRepos ? "au repos" : "par un panneau d'avant");
        const DossierNeuf neuf(40);
        ASSERT_EQ(neuf.chemins.size(), 40);
        const qint64 depart = IconesDePanneau::nomsCherches();
        {
            IconesDePanneau avant;
            if (auRepos)
                IconesDePanneau::preparerAuRepos(neuf.dossier.path());
            else
                avant.preparerLeDossier(neuf.dossier.path());
            // Names that no test matched yet: the worker matches each once.
            ASSERT_TRUE(QTest::qWaitFor([&] { return IconesDePanneau::nomsCherches() >= depart + 40; }, 60'000));
        }
        const qint64 avant = IconesDePanneau::nomsCherches();
        const IconesDePanneau icones;
        for (const QString& chemin : neuf.chemins)
            EXPECT_EQ(icones.type(QFileInfo(chemin)).toStdString(), deQt.type(QFileInfo(chemin)).toStdString());
        EXPECT_EQ(IconesDePanneau::nomsCherches(), avant) << "names matched again";
    }
}

// The panel's thread asks kinds while a worker matches a large folder: the worker gives way, so
// that each answer of the panel waits for about one name of the worker, not for a part of the folder.
TEST(LesIconesDUnPanneau, nAttendentPasQueLOuvrierAitFiniSonDossier)
{
    const DossierNeuf grand(6000);
    const DossierNeuf autre(41);
    ASSERT_EQ(grand.chemins.size(), 6000);
    IconesDePanneau icones;
    const qint64 depart = IconesDePanneau::nomsCherches();
    icones.preparerLeDossier(grand.dossier.path());
    // The worker is under way.
    while (IconesDePanneau::nomsCherches() < depart + 20)
        QThread::yieldCurrentThread();
    // By answer: the names matched meanwhile, its own included.
    std::vector<qint64> cherches;
    for (const QString& chemin : autre.chemins) {
        const qint64 avant = IconesDePanneau::nomsCherches();
        (void)icones.type(QFileInfo(chemin));
        cherches.push_back(IconesDePanneau::nomsCherches() - avant);
    }
    EXPECT_LT(IconesDePanneau::nomsCherches() - depart, 6000 + 20) << "the worker ended first: no race was seen";
    // Its own name, the worker's name under way and the one it had begun to take; some more when
    // the panel's thread lost its core before it asked.
    std::nth_element(cherches.begin(), cherches.begin() + 20, cherches.end());
    EXPECT_LE(cherches[20], 5) << "the median answer";
}
