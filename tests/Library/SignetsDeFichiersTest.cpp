// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Disque/SignetsDeFichiers.h"
#include "Library/Photos/Enregistrement.h"
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "platform/Bookmarks/SignetDeFichier.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include "support/BibliothequeTemporaire.h"
#include "support/MagasinDeTest.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// The library is a file on disk because the tests open it a second time, through another container
// or a plain SQLite connection. The fixture records how many photos each main-context save
// changed, which is how the tests see the size and number of the batches.
struct ALibraryOfFiles : ::testing::Test, BibliothequeTemporaire {
    ALibraryOfFiles() : BibliothequeTemporaire(QStringLiteral("Pictavo/default.store")) {}
    QList<std::shared_ptr<Photo>> photos;
    QList<int> sauvegardes; // photos changed by each save of the main context
    // Receiver of the connection made in SetUp. Declared last, it is destroyed first, which cuts
    // the connection before the list its lambda writes to goes away.
    QObject contexteDesConnexions;

    void SetUp() override
    {
        QObject::connect(&conteneur->sauvegardes(), &SauvegardesDuConteneur::contexteEnregistre, &contexteDesConnexions,
            [this](const NotificationDeSauvegarde& n) {
                if (n.duContextePrincipal)
                    sauvegardes.push_back(int(n.modifies.size()));
            });
    }

    void ajouterDesPhotos(int nombre)
    {
        for (int i = 0; i < nombre; ++i) {
            // Numbering goes on from the photos already present, so repeated calls do not reuse a
            // path: the first files are IMG_0000.jpg and IMG_0001.jpg.
            const QString chemin
                = dossier.path() + QStringLiteral("/Photos/IMG_%1.jpg").arg(photos.size(), 4, 10, QLatin1Char('0'));
            ecrireLeFichier(chemin, "photo " + QByteArray::number(photos.size()));
            auto photo = std::make_shared<Photo>(QFileInfo(chemin).fileName(), chemin, QStringLiteral("jpg"));
            conteneur->mainContext().insert(photo);
            photos.push_back(photo);
        }
        ASSERT_TRUE(Enregistrement::save(conteneur->mainContext()));
        // The save that inserted the photos was recorded too; clearing the list leaves only what
        // the test itself causes.
        sauvegardes.clear();
    }

    // Lets the queue finish, then delivers its batches on the main thread.
    static void attendre()
    {
        attendreLesSignets();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // Gives the path the stored bookmark leads to now, or nullopt if there is no bookmark, if its
    // bytes cannot be read, or if it does not resolve.
    static std::optional<QString> fichierDe(const Photo& photo)
    {
        const auto octets = photo.bookmark();
        if (!octets)
            return std::nullopt;
        const auto signet = SignetDeFichier::depuisDonnees(*octets);
        return signet ? signet->resoudre() : std::nullopt;
    }
};

} // namespace

TEST_F(ALibraryOfFiles, storesBookmarksInBatchesOfTwoHundredEachSavedOnce)
{
    ajouterDesPhotos(450);
    actualiserLesSignets(photos, conteneur);
    attendre();
    // 450 photos make two full batches and a rest: 200 + 200 + 50, with one save each.
    EXPECT_EQ(sauvegardes, (QList<int>{200, 200, 50}));
    EXPECT_FALSE(conteneur->mainContext().hasChanges());
    // Indexes 199 and 200 are the last of the first batch and the first of the second, where an
    // error of one would show.
    for (const auto& photo : {photos.first(), photos[199], photos[200], photos.last()})
        EXPECT_EQ(fichierDe(*photo), photo->filePath());

    // The bookmark follows its file after a move, as read back from the store.
    ASSERT_TRUE(QDir().mkpath(dossier.path() + QStringLiteral("/Tri")));
    const QString ailleurs = dossier.path() + QStringLiteral("/Tri/Marché.jpg");
    ASSERT_TRUE(QFile::rename(photos[7]->filePath(), ailleurs));
    // A second container reads the file anew, so the bookmark comes from the store and not from
    // the objects in memory.
    auto relu = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(chemin));
    const auto photosRelues = relu->mainContext().fetch<Photo>(QSet<QUuid>{photos[7]->identifier()});
    ASSERT_EQ(photosRelues.size(), 1);
    EXPECT_EQ(fichierDe(*photosRelues.first()), ailleurs);
}

TEST_F(ALibraryOfFiles, deliversThePendingBatchEvenWhenTheLastFileCannotBeBookmarked)
{
    ajouterDesPhotos(3);
    const QByteArray ancien = SignetDeFichier{QStringLiteral("/old/place.jpg"), 1, 2, 3, 4, std::nullopt}.donnees();
    photos[2]->setBookmark(ancien);
    ASSERT_TRUE(Enregistrement::save(conteneur->mainContext()));
    sauvegardes.clear();
    // With its file gone the third photo yields no bookmark. It is the last of the request, so the
    // two bookmarks before it must be delivered without waiting for another success.
    ASSERT_TRUE(QFile::remove(photos[2]->filePath()));

    enregistrerLesSignets(
        {{photos[0]->identifier(), photos[0]->filePath()}, {photos[1]->identifier(), photos[1]->filePath()},
            {photos[2]->identifier(), photos[2]->filePath()}},
        conteneur);
    attendre();
    // One save with two photos; the third keeps its old bookmark, as a failure does not erase what
    // was stored.
    EXPECT_EQ(sauvegardes, QList<int>{2});
    EXPECT_EQ(photos[2]->bookmark(), ancien);

    // A request where nothing can be bookmarked fetches and saves nothing.
    enregistrerLesSignets({{photos[2]->identifier(), photos[2]->filePath()}}, conteneur);
    enregistrerLesSignets({}, conteneur);
    actualiserLesSignets({}, conteneur);
    attendre();
    // The list was not cleared, so the single entry is still the one from the first request.
    EXPECT_EQ(sauvegardes, QList<int>{2});
}

TEST_F(ALibraryOfFiles, skipsAPhotoRemovedBeforeItsBatchArrivesAndLetsTheLatestBookmarkWin)
{
    ajouterDesPhotos(3);
    const QString autreFichier = photos[2]->filePath();
    // The first photo is asked for twice, the second time with the third photo's file, so one
    // batch carries two bookmarks for the same identifier.
    enregistrerLesSignets(
        {{photos[0]->identifier(), photos[0]->filePath()}, {photos[1]->identifier(), photos[1]->filePath()},
            {photos[0]->identifier(), autreFichier}},
        conteneur);
    // Waits for the queue without turning the event loop, unlike attendre(): the batch is ready
    // but not delivered, which leaves room to remove a photo in between.
    attendreLesSignets();
    conteneur->mainContext().remove(photos[1]);
    ASSERT_TRUE(Enregistrement::save(conteneur->mainContext()));
    sauvegardes.clear();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();

    // The removed photo is skipped and the repeated one counts once, so the save changes 1 photo.
    EXPECT_EQ(sauvegardes, QList<int>{1});
    EXPECT_EQ(fichierDe(*photos[0]), autreFichier);
}

TEST_F(ALibraryOfFiles, reportsAFailedSaveOfABatchLikeAnyOtherFailedSave)
{
    ajouterDesPhotos(1);
    MagasinDeTest autre(chemin);
    // The photo is already in the store, so saving its bookmark is an UPDATE, which this trigger
    // refuses.
    autre.executer("CREATE TRIGGER refus BEFORE UPDATE ON ZPHOTO BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    // The failure counter is shared by the whole process, so the test compares with its earlier
    // value instead of assuming zero.
    const int echecsAvant = Enregistrement::shared().echecsDeSuite();

    actualiserLesSignets(photos, conteneur);
    attendre();
    EXPECT_EQ(Enregistrement::shared().echecsDeSuite(), echecsAvant + 1);
    EXPECT_TRUE(conteneur->mainContext().hasChanges()); // kept for the next save

    autre.executer("DROP TRIGGER refus;");
    // No new bookmark is requested: the change kept in the context is written by an ordinary save,
    // and that success sets the failure count back to 0.
    ASSERT_TRUE(Enregistrement::save(conteneur->mainContext()));
    EXPECT_EQ(Enregistrement::shared().echecsDeSuite(), 0);
}
