// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Observation/FluxDeChangements.h"
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "platform/Observation/SuiviContinu.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <future>

namespace {

// Tests the feed that reports record changes of the main context, on a library stored in a
// temporary folder. Each test starts with two saved photos and collects deliveries in a list.
// Changes come from setters on the main context or from saves made by a second context on another
// thread; neither shows up until the event loop turns, so the tests process events before looking
// at the list. Members are built in order: the container needs the folder, and the two references
// need the container.
struct AChangeFeed : ::testing::Test {
    QTemporaryDir dossier;
    std::shared_ptr<ModelContainer> conteneur = ModelContainer::ouvrir(
        schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(dossier.path() + QStringLiteral("/default.store")));
    ModelContext& principal = conteneur->mainContext();
    FluxDeChangements& flux = principal.changements();
    std::shared_ptr<Photo> a = std::make_shared<Photo>(QStringLiteral("a.jpg"), QString(), QString());
    std::shared_ptr<Photo> b = std::make_shared<Photo>(QStringLiteral("b.jpg"), QString(), QString());
    QList<ChangementsDesRecords> livraisons;

    void SetUp() override
    {
        // Saved so that the background contexts, which read from the store, can fetch both photos.
        principal.insert(a);
        principal.insert(b);
        principal.save();
        QObject::connect(&flux, &FluxDeChangements::recordsChanges,
            [this](const ChangementsDesRecords& c) { livraisons.push_back(c); });
    }

    static ProprietesChangees bits(std::initializer_list<Photo::Cle> cles)
    {
        ProprietesChangees resultat;
        // The numeric value of a key is the index of its bit.
        for (auto cle : cles)
            resultat.set(size_t(cle));
        return resultat;
    }

    void enFond(const std::function<void(ModelContext&)>& travail)
    {
        // The context is created and released on the worker thread. get() blocks the main thread
        // until the work is over and rethrows its exceptions, so several saves made in one call
        // are all waiting when the loop next turns.
        std::async(std::launch::async, [&] { travail(*conteneur->nouveauContexte()); }).get();
        QCoreApplication::processEvents(); // the save is taken in
        QCoreApplication::processEvents(); // the feed delivers
    }
};

} // namespace

TEST_F(AChangeFeed, gathersTheSettersOfOneTurnIntoOneDeliveryWithTheirProperties)
{
    a->setTitre(QStringLiteral("un"));
    a->setCity(QStringLiteral("Brest"));
    b->setTitre(QStringLiteral("deux"));
    // A second change of the same property sets a bit already set: a still reports just titre and
    // city.
    a->setTitre(QStringLiteral("encore"));
    EXPECT_TRUE(livraisons.isEmpty()) << "nothing is delivered inside a setter";
    QCoreApplication::processEvents();
    ASSERT_EQ(livraisons.size(), 1);
    const auto& modifies = livraisons[0].modifies;
    EXPECT_EQ(modifies.size(), 2);
    EXPECT_EQ(modifies.value(a->persistentModelID()), bits({Photo::Cle::titre, Photo::Cle::city}));
    EXPECT_EQ(modifies.value(b->persistentModelID()), bits({Photo::Cle::titre}));
    // Another turn without changes must not repeat the delivery.
    QCoreApplication::processEvents();
    EXPECT_EQ(livraisons.size(), 1);
}

TEST_F(AChangeFeed, reportsWhatAnotherContextsSavesChangedAndDeletedOnceMerged)
{
    // Taken before the background work, which deletes b.
    const auto idA = a->persistentModelID();
    const auto idB = b->persistentModelID();
    enFond([&](ModelContext& fond) {
        for (const auto& p : fond.fetch<Photo>()) {
            if (p->fileName() == QLatin1String("a.jpg"))
                p->setCity(QStringLiteral("Quimper"));
            else
                fond.remove(p);
        }
        fond.save();
        // A second save in the same turn joins the same delivery.
        auto nouvelle = std::make_shared<Photo>(QStringLiteral("c.jpg"), QString(), QString());
        fond.insert(nouvelle);
        fond.save();
        // The photo c is unknown to the main context, so this change must stay out of the reported
        // modifications, which name only a.
        nouvelle->setTitre(QStringLiteral("pas chargée par le contexte principal"));
        fond.save();
    });
    ASSERT_EQ(livraisons.size(), 1);
    EXPECT_EQ(
        livraisons[0].modifies, (QHash<PersistentIdentifier, ProprietesChangees>{{idA, bits({Photo::Cle::city})}}));
    EXPECT_EQ(livraisons[0].supprimes, QSet<PersistentIdentifier>{idB});
    // The object already held by the main context takes the merged value without being fetched
    // again.
    EXPECT_EQ(a->city(), QStringLiteral("Quimper"));
}

TEST_F(AChangeFeed, countsEveryChangeSoThatAWholeLibraryValueIsComputedAgain)
{
    QObject vue;
    int calculs = 0;
    qsizetype nombre = 0;
    // Runs the closure once straight away, since the count is checked below before any event is
    // processed.
    suivreEnContinu(&vue, [&] {
        (void)flux.compteur();
        ++calculs;
        // The count includes inserts and removals not yet saved, as the cases below expect.
        nombre = principal.fetch<Photo>().size();
    });
    EXPECT_EQ(nombre, 2);

    struct Cas {
        const char* quoi;
        std::function<void()> changer;
        qsizetype attendu;
    };
    // The cases build on each other: 2 photos, 3 with c, 2 once b is gone, 3 with d. Their order
    // matters.
    const std::vector<Cas> cas{
        {"a setter", [&] { a->setTitre(QStringLiteral("t")); }, 2},
        {"an insert", [&] { principal.insert(std::make_shared<Photo>(QStringLiteral("c.jpg"), QString(), QString())); },
            3},
        {"a removal", [&] { principal.remove(b); }, 2},
        {"a background insert of a photo the main context never loaded",
            [&] {
                // Writes the pending insert of c and removal of b to the store before another
                // context saves to it.
                principal.save();
                QCoreApplication::processEvents();
                enFond([](ModelContext& fond) {
                    fond.insert(std::make_shared<Photo>(QStringLiteral("d.jpg"), QString(), QString()));
                    fond.save();
                });
            },
            3},
    };
    for (const auto& c : cas) {
        const quint64 avant = flux.compteur();
        const int calculsAvant = calculs;
        c.changer();
        // Two turns, as in enFond: one may only queue what the next one runs.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_GT(flux.compteur(), avant) << c.quoi;
        EXPECT_EQ(nombre, c.attendu) << c.quoi;
        // At least one new computation is required; extra ones are allowed, as a change may be
        // signalled in several steps.
        EXPECT_GE(calculs, calculsAvant + 1) << c.quoi;
    }
}
