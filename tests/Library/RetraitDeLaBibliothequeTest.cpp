// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Photos/RetraitDeLaBibliotheque.h"
#include "Library/Photos/Enregistrement.h"
#include "Library/Vignettes/CacheDeVignettes.h"
#include "Library/Vignettes/Vignettes.h"
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include "support/BibliothequeTemporaire.h"
#include "support/MagasinDeTest.h"

#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

// Checks that taking photos out of the library deletes their records and their thumbnails, in
// memory and on disk, while the photo file stays. The store is a real file in a temporary folder,
// so that a second connection can add a trigger that makes deletions fail. The tests then follow a
// removal through a failed save to the next successful one, including a photo that comes back in
// between.
struct ALibraryWithThumbnails : ::testing::Test, BibliothequeTemporaire {
    ALibraryWithThumbnails() : BibliothequeTemporaire(QStringLiteral("Pictavo/default.store")) {}
    QList<std::shared_ptr<Photo>> photos;
    QString fichierDePhoto = dossier.path() + QStringLiteral("/Photos/IMG_0001.jpg");

    void SetUp() override
    {
        // Must come before the thumbnails are written below, since it sets the folder they go to.
        configurerLeDossierDesVignettes(*conteneur);
        ecrireLeFichier(fichierDePhoto, "the photo itself");
        // Both records point to the same photo file.
        for (const char* nom : {"IMG_0001.jpg", "IMG_0002.jpg"}) {
            auto photo = std::make_shared<Photo>(QLatin1String(nom), fichierDePhoto, QStringLiteral("jpg"));
            conteneur->mainContext().insert(photo);
            photos.push_back(photo);
            ASSERT_TRUE(ecrireLaVignette("jpeg bytes", photo->identifier()));
            CacheDeVignettes::partage().ranger(QImage(4, 4, QImage::Format_RGB32), cle(photo));
        }
        // The records must be stored first: only then does a removal delete rows from the table,
        // which the trigger of the later tests can refuse.
        ASSERT_TRUE(Enregistrement::save(conteneur->mainContext()));
    }

    static QString cle(const std::shared_ptr<Photo>& photo) { return CacheDeVignettes::cle(photo->identifier()); }
    // Thumbnail files are handled on the global thread pool, so the tests wait for it before
    // looking at the disk.
    static void attendreLesVignettes() { QThreadPool::globalInstance()->waitForDone(); }
};

} // namespace

TEST_F(ALibraryWithThumbnails, removesRecordsAndThumbnailsButNeverThePhotoFile)
{
    const QUuid identifiant = photos[0]->identifier();
    EXPECT_EQ(retirerDeLaBibliotheque({photos[0]}, conteneur->mainContext()), 1);
    // Checked before the wait: the copy in memory is gone as soon as the call returns.
    EXPECT_FALSE(CacheDeVignettes::partage().contient(cle(photos[0])));
    attendreLesVignettes();
    EXPECT_FALSE(existeIci(cheminDeLaVignette(identifiant)));
    EXPECT_FALSE(conteneur->mainContext().hasChanges());
    EXPECT_EQ(conteneur->mainContext().fetch<Photo>().size(), 1);

    // The other photo keeps everything, and the photo file stays.
    EXPECT_TRUE(CacheDeVignettes::partage().contient(cle(photos[1])));
    EXPECT_TRUE(existeIci(cheminDeLaVignette(photos[1]->identifier())));
    EXPECT_EQ(lireLeFichier(fichierDePhoto), "the photo itself");
}

TEST_F(ALibraryWithThumbnails, keepsTheThumbnailFileWhenTheSaveFails)
{
    MagasinDeTest autre(chemin);
    // Refuses each deletion of a photo row, so the save fails while the store can otherwise be
    // used.
    autre.executer("CREATE TRIGGER refus BEFORE DELETE ON ZPHOTO BEGIN SELECT RAISE(ABORT, 'refused'); END;");

    const QUuid identifiant = photos[0]->identifier();
    // The result counts the photos taken out of the context, not those whose removal was saved: it
    // is 1 here too.
    EXPECT_EQ(retirerDeLaBibliotheque({photos[0]}, conteneur->mainContext()), 1);
    attendreLesVignettes();
    EXPECT_TRUE(existeIci(cheminDeLaVignette(identifiant)));
    // The removal stays pending in the context, to be tried again with the next save.
    EXPECT_TRUE(conteneur->mainContext().hasChanges());
    EXPECT_GE(Enregistrement::shared().echecsDeSuite(), 1);

    // Once the library can be saved again, the next save takes both removals away, and both
    // thumbnail files with them.
    autre.executer("DROP TRIGGER refus;");
    // Only the second photo is passed, and 1 is returned, but the save also carries the first
    // removal left pending.
    EXPECT_EQ(retirerDeLaBibliotheque({photos[1]}, conteneur->mainContext()), 1);
    attendreLesVignettes();
    EXPECT_TRUE(conteneur->mainContext().fetch<Photo>().isEmpty());
    EXPECT_FALSE(existeIci(cheminDeLaVignette(photos[1]->identifier())));
    EXPECT_FALSE(existeIci(cheminDeLaVignette(identifiant)));
}

TEST_F(ALibraryWithThumbnails, keepsTheThumbnailOfAPhotoPutBackBeforeTheLibraryCouldBeSaved)
{
    MagasinDeTest autre(chemin);
    autre.executer("CREATE TRIGGER refus BEFORE DELETE ON ZPHOTO BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    const QUuid identifiant = photos[0]->identifier();
    retirerDeLaBibliotheque({photos[0]}, conteneur->mainContext());

    // The removal is undone: a record with the same identifier comes back.
    auto revenue = std::make_shared<Photo>(QStringLiteral("IMG_0001.jpg"), fichierDePhoto, QStringLiteral("jpg"));
    // The identifier links a record to its thumbnail file, so it is set before the record is
    // inserted.
    revenue->setIdentifier(identifiant);
    conteneur->mainContext().insert(revenue);
    autre.executer("DROP TRIGGER refus;");
    // This save succeeds with the first removal still waiting. The thumbnail must survive it,
    // since its identifier belongs to a photo of the library again.
    ASSERT_TRUE(Enregistrement::save(conteneur->mainContext()));
    attendreLesVignettes();
    EXPECT_TRUE(existeIci(cheminDeLaVignette(identifiant)));
}

TEST_F(ALibraryWithThumbnails, removingNoPhotoDoesNothing)
{
    // An unsaved edit shows whether a save took place: with an empty list it must still be pending
    // afterwards.
    photos[0]->setTitre(QStringLiteral("pending edit"));
    EXPECT_EQ(retirerDeLaBibliotheque({}, conteneur->mainContext()), 0);
    EXPECT_TRUE(conteneur->mainContext().hasChanges()); // not saved
    EXPECT_TRUE(CacheDeVignettes::partage().contient(cle(photos[0])));
}
