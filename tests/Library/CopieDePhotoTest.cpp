// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Annulations/CopieDePhoto.h"
#include "Library/Annulations/Annulations.h"
#include "Library/Photos/Enregistrement.h"
#include "Library/Photos/PhotosAvecIdentifiants.h"
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "support/BibliothequeTemporaire.h"
#include "support/ValeursInhabituelles.h"

#include <QUndoStack>

#include <gtest/gtest.h>

namespace {

// The main window's removal of photos from a library on disk, with its undo step.
struct APhotoRemoval : ::testing::Test, BibliothequeTemporaire {
    QUndoStack pile;

    // Inserts and saves a photo whose every stored property has been set by its schema index, and
    // hands back the same values in the same order. A test can then compare property by property,
    // and a property added to the schema is covered without editing this helper.
    std::shared_ptr<Photo> photoComplete(QList<QVariant>& valeurs)
    {
        const auto& proprietes = Photo::entite().proprietes;
        auto photo = std::make_shared<Photo>(QString(), QString(), QString());
        valeurs.clear();
        for (int i = 0; i < proprietes.size(); ++i) {
            valeurs.push_back(valeurInhabituelle(proprietes[i], i));
            photo->setValeur(i, valeurs.last());
        }
        contexte().insert(photo);
        contexte().save();
        return photo;
    }

    // Looks the photos up by identifier instead of holding pointers, so the same function works on
    // redo, when undo has replaced the original objects with new ones.
    static void retirer(const QSet<QUuid>& identifiants, ModelContext& contexte)
    {
        for (const auto& photo : *photosAvecIdentifiants(identifiants, contexte))
            contexte.remove(photo);
        Enregistrement::save(contexte);
    }

    void retirerAvecAnnulation(const QList<std::shared_ptr<Photo>>& photos)
    {
        QList<CopieDePhoto> copies;
        QSet<QUuid> identifiants;
        for (const auto& photo : photos) {
            // The copies have to be taken before the removal below, while the photos still hold
            // their values.
            copies.push_back(CopieDePhoto(*photo));
            identifiants.insert(photo->identifier());
        }
        retirer(identifiants, contexte());
        // The lambdas capture by value, so this pointer is copied into them and remains valid
        // after the function returns, as do the copies and identifiers. The context itself must
        // outlive any undo or redo.
        ModelContext* c = &contexte();
        Annulations::inscrire(
            QStringLiteral("Retrait d'une photo"), &pile, [=] { CopieDePhoto::remettre(copies, *c); },
            [=] { retirer(identifiants, *c); });
    }

    // What another connection reads from the store.
    QList<std::shared_ptr<Photo>> relire(const QUuid& identifiant)
    {
        // A new context reads what was really saved, not objects still held in memory by the
        // context under test.
        auto autre = conteneur->nouveauContexte();
        return autre->fetch<Photo>(QSet<QUuid>{identifiant});
    }
};

} // namespace

TEST(PhotoCopy, capturesEveryStoredPropertyInSchemaOrder)
{
    const auto& proprietes = Photo::entite().proprietes;
    const auto& captures = CopieDePhoto::captures();
    ASSERT_EQ(captures.size(), 82);
    // The copy and the schema are matched by position, so names must agree index by index; a
    // matching count alone would miss two swapped properties.
    for (int i = 0; i < captures.size(); ++i)
        EXPECT_EQ(captures[i].propriete, proprietes[i].nom) << i;
    EXPECT_EQ(captures.first().propriete, QStringLiteral("identifier"));
    EXPECT_EQ(captures.last().propriete, QStringLiteral("geocodeAttempted"));
}

TEST_F(APhotoRemoval, comesBackOnUndoWithEveryPropertyAndItsIdentifier)
{
    QList<QVariant> valeurs;
    auto photo = photoComplete(valeurs);
    photo->setThumbnailData(QByteArray(300'000, 'v')); // large enough to live outside the table
    // The expected list is indexed by schema position, so each change made to the photo after
    // photoComplete has to be repeated here, or the final comparison would fail.
    valeurs[int(Photo::Cle::thumbnailData)] = QByteArray(300'000, 'v');
    photo->setAnalysisError(std::nullopt);
    // Covers an optional property without a value: it must come back absent, not as an empty
    // string.
    valeurs[int(Photo::Cle::analysisError)] = QVariant();
    contexte().save();
    const QUuid id = photo->identifier();
    retirerAvecAnnulation({photo});
    // Drops the test's own reference to the original object before undoing.
    photo.reset();
    ASSERT_TRUE(relire(id).isEmpty());

    pile.undo();
    const auto revenues = relire(id);
    ASSERT_EQ(revenues.size(), 1);
    const auto& proprietes = Photo::entite().proprietes;
    for (int i = 0; i < proprietes.size(); ++i)
        EXPECT_EQ(revenues[0]->valeur(i), valeurs[i]) << proprietes[i].nom.toStdString();

    // A second round trip: redo must find the recreated photo by its identifier, and the next undo
    // must work again from the same copies.
    pile.redo();
    EXPECT_TRUE(relire(id).isEmpty());
    pile.undo();
    ASSERT_EQ(relire(id).size(), 1);
    EXPECT_EQ(relire(id)[0]->titre(), valeurs[int(Photo::Cle::titre)].toString());
}

// Undo must not duplicate or overwrite an identifier that is already back in the library.
TEST_F(APhotoRemoval, undoLeavesAPhotoThatCameBackMeanwhileAlone)
{
    QList<QVariant> valeurs;
    auto photo = photoComplete(valeurs);
    const QUuid id = photo->identifier();
    retirerAvecAnnulation({photo});

    auto reimportee = std::make_shared<Photo>(QStringLiteral("b.jpg"), QStringLiteral("/b.jpg"), QStringLiteral("jpg"));
    // Gives a different photo the removed one's identifier, as if it had returned by another route
    // before the undo.
    reimportee->setIdentifier(id);
    contexte().insert(reimportee);
    contexte().save();

    pile.undo();
    const auto photos = relire(id);
    ASSERT_EQ(photos.size(), 1);
    // The file name tells the two apart: "b.jpg" means the newcomer was kept and the copy was not
    // put back over it.
    EXPECT_EQ(photos[0]->fileName(), QStringLiteral("b.jpg"));
}

TEST_F(APhotoRemoval, keepsTheValuesOfTheMomentTheCopyWasTaken)
{
    QList<QVariant> valeurs;
    auto photo = photoComplete(valeurs);
    const CopieDePhoto copie(*photo);
    // Changed after the copy was taken, one text and one list, so a copy that still shared state
    // with the photo would show these values.
    photo->setTitre(QStringLiteral("changé après"));
    photo->setTagsEN({QStringLiteral("autre")});
    const auto recreee = copie.recreer();
    EXPECT_EQ(recreee->identifier(), photo->identifier());
    EXPECT_EQ(recreee->titre(), valeurs[int(Photo::Cle::titre)].toString());
    EXPECT_EQ(recreee->tagsEN(), valeurs[int(Photo::Cle::tagsEN)].toStringList());
    EXPECT_EQ(copie.ecritures().size(), 82);
}
