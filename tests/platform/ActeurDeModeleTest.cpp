// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Threads/ActeurDeModele.h"
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/TachePrincipale.h"

#include "support/FinDeTache.h"
#include "support/NumeroDuFil.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {

// Checks an actor that runs closures on a store context away from the main thread. Each test gets
// a store in a file of its own temporary folder, opened with the fixture; an actor made over that
// container is sent work through executer, and the outcome is read from the returned futures and
// from contexts of the same container. The folder is declared before the container, so it outlives
// it.
struct AModelActor : ::testing::Test {
    QTemporaryDir dossier;
    std::shared_ptr<ModelContainer> conteneur = ModelContainer::ouvrir(schemaDeLaBibliotheque(),
        ConfigurationDuStockage::fichier(dossier.filePath(QStringLiteral("bib/default.store"))));

    static std::shared_ptr<Photo> photo(int n)
    {
        return std::make_shared<Photo>(
            QStringLiteral("p%1.jpg").arg(n), QStringLiteral("/photos/p%1.jpg").arg(n), QStringLiteral("jpg"));
    }
};

} // namespace

TEST_F(AModelActor, keepsItsContextAndThreadAcrossTheAwaitedStepsOfATaskAndItsSavesReachTheMainThread)
{
    QList<std::pair<QThread*, int>> annonces; // thread of each announcement, photos inserted
    // Connected without a receiver object, the lambda runs in the thread that emits the signal, so
    // currentThread tells where the announcement is made.
    const auto connexion = QObject::connect(
        &conteneur->sauvegardes(), &SauvegardesDuConteneur::contexteEnregistre, [&](const NotificationDeSauvegarde& n) {
            if (!n.duContextePrincipal)
                annonces.push_back({QThread::currentThread(), int(n.inseres.size())});
        });

    ActeurDeModele acteur(conteneur, QStringLiteral("essai.acteur"));
    // Filled by the closures on the actor's thread and read by the test only after the task has
    // ended.
    std::set<int> fils;
    TachePrincipale<qsizetype> import([&](std::stop_token) -> QCoro::Task<qsizetype> {
        co_await acteur.executer([&](ModelContext& contexte) {
            fils.insert(numeroDuFil());
            for (int n = 0; n < 3; ++n)
                contexte.insert(photo(n));
        });
        // Suspends the task between two steps, so that the context has to survive the pause.
        co_await ceder();
        // The records inserted by the first step are still pending in the same context.
        const qsizetype enAttente = co_await acteur.executer([&](ModelContext& contexte) {
            fils.insert(numeroDuFil());
            // -1 marks a context with nothing pending, so finding the three photos is not enough:
            // they must still be unsaved.
            return contexte.hasChanges() ? contexte.fetch<Photo>().size() : -1;
        });
        co_await acteur.executer([&](ModelContext& contexte) {
            fils.insert(numeroDuFil());
            contexte.save();
        });
        co_return enAttente;
    });
    EXPECT_EQ(finDe(import), 3);
    // Fatal, since the next line dereferences the first element. One number for three steps means
    // one thread.
    ASSERT_EQ(fils.size(), 1u);
    EXPECT_NE(*fils.begin(), numeroDuFil());

    // The end of the task does not imply that the announcement has arrived; this wait runs the
    // main event loop until it does.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !annonces.isEmpty(); }, 60000));
    QObject::disconnect(connexion);
    // Comparing the whole list also requires a single announcement, carrying the three photos of
    // the one save.
    EXPECT_EQ(annonces, (QList<std::pair<QThread*, int>>{{QCoreApplication::instance()->thread(), 3}}));
    EXPECT_EQ(conteneur->mainContext().fetch<Photo>().size(), 3);
}

TEST_F(AModelActor, thatIsDestroyedRunsTheWorkAlreadySentAndLosesWhatWasNotSaved)
{
    // The futures live outside the block, to be read once the actor is gone.
    QFuture<void> enregistree, nonEnregistree;
    {
        ActeurDeModele acteur(conteneur, QStringLiteral("essai.acteur"));
        enregistree = acteur.executer([](ModelContext& contexte) {
            contexte.insert(photo(1));
            contexte.save();
        });
        nonEnregistree = acteur.executer([](ModelContext& contexte) { contexte.insert(photo(2)); });
    }
    // Nothing waits between the end of the block and these checks: the destructor itself must have
    // let both works finish.
    EXPECT_TRUE(enregistree.isFinished());
    EXPECT_TRUE(nonEnregistree.isFinished());
    QCoreApplication::processEvents();
    // Read through a new context, which shows what reached the store: photo 1 was saved, photo 2
    // only inserted.
    const auto photos = conteneur->nouveauContexte()->fetch<Photo>();
    ASSERT_EQ(photos.size(), 1);
    EXPECT_EQ(photos[0]->fileName(), QStringLiteral("p1.jpg"));
}

TEST_F(AModelActor, givesTheStoreErrorToEveryWorkWhenTheStoreHasNoConnectionForIt)
{
    // The container is already open; removing its folder before the actor is made leaves the actor
    // no store to open.
    ASSERT_TRUE(QDir(dossier.filePath(QStringLiteral("bib"))).removeRecursively());
    ActeurDeModele acteur(conteneur, QStringLiteral("essai.acteur"));
    int executions = 0;
    // The second round checks that the error comes again for later work, not just for the first.
    for (int essai = 0; essai < 2; ++essai) {
        try {
            finDe(acteur.executer([&](ModelContext&) { ++executions; }));
            ADD_FAILURE() << "no error";
        } catch (const ErreurDeStockage& e) {
            EXPECT_EQ(e.genre, ErreurDeStockage::Genre::ouverture);
        }
    }
    // The closures must not be run at all when there is no context to give them.
    EXPECT_EQ(executions, 0);
}
