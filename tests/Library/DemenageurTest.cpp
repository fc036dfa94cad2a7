// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Ouverture/Demenageur.h"
#include "Library/Vignettes/Vignettes.h"
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include "support/BibliothequeTemporaire.h"
#include "support/FinDeTache.h"
#include "support/MagasinDeTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Runs `demenagerLesVignettes` on a temporary library and checks that thumbnail bytes leave the
// photo records and end up as files, one per photo. `remplir` stores the photos through the main
// context and then zeroes the save counter; `demenager` runs the move to its end, and the tests
// compare the returned count, the files on disk and the records read back. Saves are counted
// through the container's notification, leaving out those of the main context. The thumbnail
// folder is a global setting, so it is pointed at the test's container in `SetUp` and put back in
// `TearDown`.
struct AThumbnailMover : ::testing::Test, BibliothequeTemporaire {
    // Read while the fixture is being constructed, so before `SetUp` changes the setting. Reading
    // it later would restore the wrong folder.
    const QString avant = dossierDesVignettes();
    int sauvegardesDuDemenageur = 0;
    QMetaObject::Connection connexion;

    void SetUp() override
    {
        configurerLeDossierDesVignettes(*conteneur);
        connexion = QObject::connect(&conteneur->sauvegardes(), &SauvegardesDuConteneur::contexteEnregistre,
            [this](const NotificationDeSauvegarde& n) {
                if (!n.duContextePrincipal)
                    ++sauvegardesDuDemenageur;
            });
    }
    void TearDown() override
    {
        // The lambda writes to a member of this fixture, so it is disconnected before the fixture
        // goes away.
        QObject::disconnect(connexion);
        definirLeDossierDesVignettes(avant);
    }

    // The bytes differ from photo to photo, so a thumbnail written under another photo's
    // identifier shows up in a comparison.
    static QByteArray octets(int n) { return "jpeg de la photo " + QByteArray::number(n); }

    // `nombre` photos, each holding its own thumbnail bytes except every `sansVignette`-th one.
    QList<QUuid> remplir(int nombre, int sansVignette = 0)
    {
        QList<QUuid> identifiants;
        auto& principal = conteneur->mainContext();
        // With `sansVignette` at 0 the first half of the test below is already true, so the modulo
        // by zero is not reached.
        for (int n = 0; n < nombre; ++n) {
            auto photo = std::make_shared<Photo>(QStringLiteral("p%1.jpg").arg(n), QString(), QStringLiteral("jpg"));
            if (sansVignette == 0 || n % sansVignette != 0)
                photo->setThumbnailData(octets(n));
            principal.insert(photo);
            identifiants.push_back(photo->identifier());
        }
        principal.save();
        // Lets anything the save has queued arrive before the counter is zeroed, so it is not
        // counted as the mover's.
        QCoreApplication::processEvents();
        sauvegardesDuDemenageur = 0;
        return identifiants;
    }

    Resultat<int> demenager()
    {
        Resultat<int> resultat = finDe(demenagerLesVignettes(conteneur));
        // Pending events are delivered here so that the save counter and the main context are up
        // to date before the test looks at them.
        QCoreApplication::processEvents();
        return resultat;
    }

    // The thumbnail bytes still held by the records, read afresh from the store.
    int photosAvecDonnees()
    {
        // Each `has_value()` adds 0 or 1, so the sum is the number of photos that still hold
        // bytes.
        int n = 0;
        for (const auto& photo : conteneur->nouveauContexte()->fetch<Photo>())
            n += photo->thumbnailData().has_value();
        return n;
    }
};

} // namespace

TEST_F(AThumbnailMover, movesTheBytesOfFourHundredAndFiftyPhotosIntoFilesSavingEveryTwoHundred)
{
    const QList<QUuid> identifiants = remplir(450);
    // The fallback of -1 keeps a failed move apart from a successful one that had nothing to do,
    // which returns 0.
    EXPECT_EQ(demenager().valeurOu(-1), 450);

    // 450 photos make two full batches of 200 and a last one of 50, hence three saves.
    EXPECT_EQ(sauvegardesDuDemenageur, 3);
    EXPECT_EQ(photosAvecDonnees(), 0);
    EXPECT_EQ(QDir(dossierDesVignettes()).entryList(QDir::Files).size(), 450);
    // Counted in insertion order, these are the first photo, the two on either side of the first
    // batch boundary, and the last one of the incomplete batch.
    for (int n : {0, 199, 200, 449})
        EXPECT_EQ(lireLeFichier(cheminDeLaVignette(identifiants[n])), octets(n)) << n;
    // The main context has taken in the mover's saves.
    for (const auto& photo : conteneur->mainContext().fetch<Photo>())
        ASSERT_FALSE(photo->thumbnailData().has_value());

    // Nothing is left to do the second time: no write, no save.
    const QDateTime ecriture = QFileInfo(cheminDeLaVignette(identifiants[0])).lastModified();
    EXPECT_EQ(demenager().valeurOu(-1), 0);
    EXPECT_EQ(sauvegardesDuDemenageur, 3);
    EXPECT_EQ(QFileInfo(cheminDeLaVignette(identifiants[0])).lastModified(), ecriture);
}

TEST_F(AThumbnailMover, skipsPhotosWithoutBytesAndSavesOnceForFewerThanTwoHundred)
{
    const QList<QUuid> identifiants = remplir(10, 3); // photos 0, 3, 6 and 9 hold nothing
    // Four of the ten photos have no bytes, which leaves six to move, and they fit in one batch.
    EXPECT_EQ(demenager().valeurOu(-1), 6);
    EXPECT_EQ(sauvegardesDuDemenageur, 1);
    EXPECT_EQ(photosAvecDonnees(), 0);
    EXPECT_EQ(QDir(dossierDesVignettes()).entryList(QDir::Files).size(), 6);
    EXPECT_FALSE(QFileInfo::exists(cheminDeLaVignette(identifiants[3])));
}

TEST_F(AThumbnailMover, keepsAThumbnailFileThatAlreadyExistsAndClearsTheBytes)
{
    const QList<QUuid> identifiants = remplir(2);
    ASSERT_TRUE(ecrireLaVignette("faite par l'import", identifiants[0]));
    // The result counts the records cleared, not the files written: both photos count although one
    // file was already there.
    EXPECT_EQ(demenager().valeurOu(-1), 2);
    EXPECT_EQ(lireLeFichier(cheminDeLaVignette(identifiants[0])), "faite par l'import");
    EXPECT_EQ(lireLeFichier(cheminDeLaVignette(identifiants[1])), octets(1));
    EXPECT_EQ(photosAvecDonnees(), 0);
}

TEST_F(AThumbnailMover, leavesTheBytesInTheRecordsWhenTheFilesCannotBeWritten)
{
    remplir(5);
    // An ordinary file now stands at the folder's path, so no thumbnail can be created below it.
    // Unlike a change of permissions, this also holds when the tests run as root.
    ecrireLeFichier(dossierDesVignettes(), "un fichier à la place du dossier");
    EXPECT_EQ(demenager().valeurOu(-1), 0); // nothing cleared is not a failure
    EXPECT_EQ(sauvegardesDuDemenageur, 0);
    EXPECT_EQ(photosAvecDonnees(), 5);

    // The next launch moves them.
    QFile::remove(dossierDesVignettes());
    // A retry is possible because a record keeps its bytes as long as its file could not be
    // written.
    EXPECT_EQ(demenager().valeurOu(-1), 5);
    EXPECT_EQ(sauvegardesDuDemenageur, 1);
    EXPECT_EQ(photosAvecDonnees(), 0);
}

TEST_F(AThumbnailMover, reportsWhyTheMoveDidNotGetThroughWhenItsSaveFails)
{
    remplir(5);
    // The trigger is added after the photos were inserted, through a connection of its own. It
    // lets reads through but aborts each update of a photo row, so the move fails at the point
    // where it saves the cleared records.
    MagasinDeTest(conteneur->configuration().chemin)
        .executer("CREATE TRIGGER refus BEFORE UPDATE ON ZPHOTO BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    const Resultat<int> resultat = demenager();
    ASSERT_FALSE(resultat.aUneValeur());
    EXPECT_TRUE(resultat.echec().message.contains(QStringLiteral("refused"))) << resultat.echec().message.toStdString();
    // The update was aborted, so a fresh context still finds the bytes of all five photos in the
    // store.
    EXPECT_EQ(photosAvecDonnees(), 5);
}
