// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "platform/Observation/ObservationRegistrar.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

std::shared_ptr<Photo> nouvellePhoto(const char* nom)
{
    return std::make_shared<Photo>(QString::fromUtf8(nom), QString(), QString());
}

// Each test gets its own fixture and so its own temporary folder, which QTemporaryDir deletes when
// the test ends. Within one test, every call of ouvrir() names the same store file, so a second
// call gives another container over what has already been saved.
struct AContainerLifetime : ::testing::Test {
    QTemporaryDir dossier;
    QString chemin() const { return dossier.filePath(QStringLiteral("default.store")); }
    std::shared_ptr<ModelContainer> ouvrir()
    {
        return ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(chemin()));
    }
};

} // namespace

TEST_F(AContainerLifetime, staysOpenWhileABackgroundContextOfItLives)
{
    // The weak pointer shows when the container is destroyed without prolonging its life.
    std::weak_ptr<ModelContainer> faible;
    std::unique_ptr<ModelContext> fond;
    {
        auto conteneur = ouvrir();
        faible = conteneur;
        // Once this block ends, the local shared pointer is gone and the background context is
        // what can still hold the container open.
        fond = conteneur->nouveauContexte();
    }
    ASSERT_FALSE(faible.expired());
    fond->insert(nouvellePhoto("tard.jpg"));
    fond->save();
    // Here the context goes on the thread that opened the container, and the container is expected
    // to go at once, with no turn of the event loop.
    fond.reset();
    EXPECT_TRUE(faible.expired());
    // Opening the file anew shows that the late save reached the store and not just memory.
    EXPECT_EQ(ouvrir()->mainContext().fetch<Photo>().size(), 1);
}

TEST_F(AContainerLifetime, closesOnItsOwnThreadWhenItsLastBackgroundContextGoesOnAWorker)
{
    auto conteneur = ouvrir();
    auto principale = nouvellePhoto("principale.jpg");
    conteneur->mainContext().insert(principale);
    conteneur->mainContext().save();
    // Taken before the pointer is moved into the worker, and used afterwards for its address
    // alone.
    const ModelContext* principal = &conteneur->mainContext();

    // The shared pointer is moved, not copied, so this thread keeps no hold. The worker resets it
    // while its context lives, which makes the end of the lambda, on the worker, the moment the
    // last hold goes. Waiting on get() puts that moment before the checks below.
    std::async(std::launch::async, [conteneur = std::move(conteneur)]() mutable {
        auto fond = conteneur->nouveauContexte();
        conteneur.reset();
        fond->insert(nouvellePhoto("fond.jpg"));
        fond->save();
    }).get();
    // The worker let go last, but the main context and its records belong to this thread.
    EXPECT_EQ(principale->modelContext(), principal);

    // The destruction waits for this turn of the loop: before it the photo still names its
    // context, after it the photo names none.
    QCoreApplication::processEvents();
    EXPECT_EQ(principale->modelContext(), nullptr);
    // One photo was saved from this thread and one from the worker, hence 2.
    EXPECT_EQ(ouvrir()->mainContext().fetch<Photo>().size(), 2);
}

TEST_F(AContainerLifetime, outlivesTheMergeDuringWhichAnObserverOfAMergedPhotoLetsItGo)
{
    auto conteneur = ouvrir();
    const std::weak_ptr<ModelContainer> faible = conteneur;
    auto photo = nouvellePhoto("a.jpg");
    conteneur->mainContext().insert(photo);
    conteneur->mainContext().save();
    const ModelContext* principal = &conteneur->mainContext();

    // A window that closes its library when it learns of the change.
    bool ouvertPendantLaLivraison = false;
    const ModelContext* contexteVu = nullptr;
    // The first function reads the title, which makes it the property watched; the second runs
    // when that title changes.
    suivreLesChangements([&] { (void)photo->titre(); },
        [&] {
            // This drops the test's own hold in the middle of the delivery. The weak pointer, read
            // on the next line, then tells whether the merge keeps the container alive by itself.
            conteneur.reset();
            ouvertPendantLaLivraison = !faible.expired();
            contexteVu = photo->modelContext();
        });
    // The worker holds a copy of the shared pointer and finds the photo by identifier, so it
    // changes a record of its own context and never touches this thread's.
    std::async(std::launch::async, [fond = conteneur, id = photo->identifier()]() mutable {
        auto contexte = fond->nouveauContexte();
        contexte->fetch<Photo>(QSet<QUuid>{id}).value(0)->setTitre(QStringLiteral("du fond"));
        contexte->save();
    }).get();
    // The save alone must not call the observer: the merge waits for this thread's event loop.
    ASSERT_NE(conteneur, nullptr);

    QCoreApplication::processEvents();
    ASSERT_EQ(conteneur, nullptr) << "the merge never reached the observer";
    EXPECT_TRUE(ouvertPendantLaLivraison);
    EXPECT_EQ(contexteVu, principal);
    // Destroyed at a later turn of the loop, its records let go.
    EXPECT_TRUE(faible.expired());
    // The records may be let go some turns after the container has expired, so the wait is bounded
    // at three turns rather than assumed to be one.
    for (int tour = 0; tour < 3 && photo->modelContext() != nullptr; ++tour)
        QCoreApplication::processEvents();
    EXPECT_EQ(photo->modelContext(), nullptr);
    // The detached photo stays readable and carries the merged title, not the one it was inserted
    // with.
    EXPECT_EQ(photo->titre(), QStringLiteral("du fond"));
}

TEST_F(AContainerLifetime, givesEachOpeningItsOwnIdentityUnderTheStoresUuid)
{
    auto premier = ouvrir();
    auto second = ouvrir();
    EXPECT_FALSE(premier->identite().magasin.isNull());
    EXPECT_EQ(premier->identite().magasin, second->identite().magasin);
    // Both containers share the store's identifier, so the difference must come from the opening
    // itself.
    EXPECT_NE(premier->identite(), second->identite());

    auto photo = nouvellePhoto("a.jpg");
    premier->mainContext().insert(photo);
    premier->mainContext().save();
    // An identifier of one opening names nothing in another.
    EXPECT_EQ(second->mainContext().model(photo->persistentModelID()), nullptr);
    EXPECT_EQ(premier->mainContext().model(photo->persistentModelID()), photo);
}

namespace {
// A saved photo of the main context, touched by `geste` on another thread.
template <typename Geste>
void toucherDAilleurs(Geste geste)
{
    // The store is in memory because the callers need a record attached to a main context, not a
    // file.
    auto conteneur = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::memoire());
    auto photo = nouvellePhoto("a.jpg");
    conteneur->mainContext().insert(photo);
    conteneur->mainContext().save();
    // Joining before the function returns keeps the photo and its container alive while the other
    // thread uses them.
    std::thread([&] { geste(*photo); }).join();
}
} // namespace

TEST(AModelContextDeathTest, endsTheProgramWhenARecordOfTheMainContextIsWrittenOnAnotherThread)
{
    // In this style the child process runs the test again from its start instead of going on from
    // a fork, which matters for a statement that starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        toucherDAilleurs([](Photo& photo) { photo.setTitre(QStringLiteral("écrit du fond")); }), "outside the thread");
}

TEST(AModelContextDeathTest, endsTheProgramWhenUsedOnAnotherThread)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The context holds no record here: a mere question put to it from another thread is enough to
    // end the program.
    EXPECT_DEATH(
        {
            auto conteneur = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::memoire());
            std::thread([&] { (void)conteneur->mainContext().hasChanges(); }).join();
        },
        "outside the thread");
}

TEST(AModelContextDeathTest, endsTheProgramWhenARecordOfTheMainContextIsReadOnAnotherThread)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(toucherDAilleurs([](Photo& photo) { (void)photo.titre(); }), "outside the thread");
}

TEST(AModelContext, letsARecordBeReadOnAnyThreadOnceItsContextHasLetItGo)
{
    auto conteneur = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::memoire());
    auto photo = nouvellePhoto("a.jpg");
    photo->setTitre(QStringLiteral("détachée"));
    conteneur->mainContext().insert(photo);
    conteneur->mainContext().save();
    conteneur->mainContext().remove(photo);
    // The removal takes effect with this second save, after which the photo belongs to no context
    // and has no thread to keep to.
    conteneur->mainContext().save();
    QString lu;
    std::thread([&] { lu = photo->titre(); }).join();
    EXPECT_EQ(lu, QStringLiteral("détachée"));
}
