// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Observation/SuiviContinu.h"
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "platform/Observation/RetenueDesSuivis.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace {

// Events posted while the loop delivers wait for the next turn: two turns take in a save and
// the run it causes.
void tournerLaBoucle(int tours = 2)
{
    for (int i = 0; i < tours; ++i)
        QCoreApplication::processEvents();
}

// An observable value that threads may read and write at once (records may not).
class ValeurPartagee {
public:
    int lire() const
    {
        observation.acces(0);
        return valeur;
    }
    void ecrire(int v)
    {
        observation.modifier(0, [&] { valeur = v; });
    }

private:
    mutable ObservationRegistrar observation;
    std::atomic<int> valeur{0};
};

} // namespace

TEST(AContinuousTracker, runsAtOnceThenOncePerTurnHoweverManyChangesAndReArms)
{
    QObject recepteur;
    Photo photo(QStringLiteral("a.jpg"), QString(), QString());
    QStringList vus;
    auto* suivi = suivreEnContinu(&recepteur, [&] { vus.push_back(photo.titre()); });
    EXPECT_EQ(suivi->executions(), 1);

    photo.setTitre(QStringLiteral("un"));
    photo.setTitre(QStringLiteral("deux"));
    photo.setCaptionEN(QStringLiteral("not read"));
    EXPECT_EQ(suivi->executions(), 1) << "a change never runs the read inside the setter";
    tournerLaBoucle();
    photo.setTitre(QStringLiteral("trois"));
    tournerLaBoucle();
    tournerLaBoucle();
    EXPECT_EQ(vus, (QStringList{QString(), QStringLiteral("deux"), QStringLiteral("trois")}));
}

TEST(AContinuousTracker, runsOnTheReceiversThreadWhenAWorkerMakesTheChange)
{
    QObject recepteur;
    Photo photo(QStringLiteral("a.jpg"), QString(), QString());
    std::vector<std::thread::id> fils;
    QString vu;
    auto* suivi = suivreEnContinu(&recepteur, [&] {
        fils.push_back(std::this_thread::get_id());
        vu = photo.titre() + photo.city();
    });
    std::thread([&] {
        photo.setTitre(QStringLiteral("Port "));
        photo.setCity(QStringLiteral("Brest"));
    }).join();
    tournerLaBoucle();
    EXPECT_EQ(suivi->executions(), 2);
    EXPECT_EQ(vu, QStringLiteral("Port Brest"));
    for (const auto& fil : fils)
        EXPECT_EQ(fil, std::this_thread::get_id());
}

TEST(AContinuousTracker, endsWithItsReceiverEvenWithARunQueuedOrAWorkerStillWriting)
{
    Photo photo(QStringLiteral("a.jpg"), QString(), QString());
    int executions = 0;
    auto recepteur = std::make_unique<QObject>();
    suivreEnContinu(recepteur.get(), [&] {
        (void)photo.titre();
        ++executions;
    });
    photo.setTitre(QStringLiteral("queued")); // a run waits in the event queue
    recepteur.reset();
    tournerLaBoucle();
    EXPECT_EQ(executions, 1);

    // Receivers come and go while a worker keeps writing: no run after the end, no stale access.
    ValeurPartagee valeur;
    std::atomic<bool> fin{false};
    std::thread ecrivain([&] {
        for (int i = 0; !fin; ++i)
            valeur.ecrire(i);
    });
    for (int i = 0; i < 200; ++i) {
        QObject passager;
        suivreEnContinu(&passager, [&] {
            (void)valeur.lire();
            ++executions;
        });
        QCoreApplication::processEvents();
    }
    fin = true;
    ecrivain.join();
    const int avant = executions;
    tournerLaBoucle();
    EXPECT_EQ(executions, avant);
}

namespace {

struct AContinuousTrackerOverTheStore : ::testing::Test {
    QTemporaryDir dossier;
    std::shared_ptr<ModelContainer> conteneur = ModelContainer::ouvrir(
        schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(dossier.path() + QStringLiteral("/default.store")));
    std::shared_ptr<Photo> photo = std::make_shared<Photo>(QStringLiteral("a.jpg"), QString(), QString());

    void SetUp() override
    {
        conteneur->mainContext().insert(photo);
        conteneur->mainContext().save();
    }

    // Background saves, each giving the photo's title and city the same new value.
    void sauverEnFond(int sauvegardes)
    {
        const QUuid identifiant = photo->identifier();
        std::async(std::launch::async, [&] {
            auto fond = conteneur->nouveauContexte();
            auto copie = fond->fetch<Photo>(QSet<QUuid>{identifiant}).value(0);
            for (int i = 0; i < sauvegardes; ++i) {
                copie->setTitre(QStringLiteral("v%1").arg(i));
                copie->setCity(QStringLiteral("v%1").arg(i));
                fond->save();
            }
        }).get();
    }
};

} // namespace

TEST_F(AContinuousTrackerOverTheStore, seesABurstOfBackgroundSavesOnceAndNeverAHalfMergedRecord)
{
    QObject inspecteur;
    QList<std::pair<QString, QString>> vus;
    auto* suivi = suivreEnContinu(&inspecteur, [&] { vus.push_back({photo->titre(), photo->city()}); });
    // A handler called inside the merge sees the record whole too.
    QList<std::pair<QString, QString>> pendantLaFusion;
    suivreLesChangements(
        [&] {
            (void)photo->titre();
            (void)photo->city();
        },
        [&] {
            pendantLaFusion.push_back({photo->titre(), photo->city()});
        });

    sauverEnFond(3);
    tournerLaBoucle(3);
    EXPECT_EQ(suivi->executions(), 2);
    ASSERT_EQ(vus.size(), 2);
    EXPECT_EQ(vus.last(), std::make_pair(QStringLiteral("v2"), QStringLiteral("v2")));
    ASSERT_EQ(pendantLaFusion.size(), 1);
    EXPECT_EQ(pendantLaFusion[0].first, pendantLaFusion[0].second);

    sauverEnFond(1);
    tournerLaBoucle();
    EXPECT_EQ(suivi->executions(), 3);
}

// A hold on a subtree keeps back the runs of the trackers under it, the root's own included,
// and lifting it runs each of them once with the latest values; trackers elsewhere, and those made
// while it holds, read as usual. A tracker gone meanwhile runs nothing; one that outlives a hold
// destroyed while on still runs.
TEST(AHoldOnTrackers, keepsTheRunsUnderItsRootUntilLiftedThenRunsEachOnce)
{
    Photo photo(QStringLiteral("a.jpg"), QString(), QString());
    QObject racine;
    auto* enfant = new QObject(&racine);
    auto* partant = new QObject(&racine);
    QObject ailleurs;
    QStringList vusSurLaRacine;
    QStringList vusSurLEnfant;
    QStringList vusAilleurs;
    auto* surLaRacine = suivreEnContinu(&racine, [&] { vusSurLaRacine.push_back(photo.titre()); });
    auto* surLEnfant = suivreEnContinu(enfant, [&] { vusSurLEnfant.push_back(photo.titre()); });
    int executionsDuPartant = 0;
    suivreEnContinu(partant, [&] {
        (void)photo.titre();
        ++executionsDuPartant;
    });
    suivreEnContinu(&ailleurs, [&] { vusAilleurs.push_back(photo.titre()); });

    RetenueDesSuivis retenue(&racine);
    retenue.retenir();
    photo.setTitre(QStringLiteral("un"));
    tournerLaBoucle();
    photo.setTitre(QStringLiteral("deux"));
    tournerLaBoucle();
    EXPECT_EQ(vusAilleurs, (QStringList{QString(), QStringLiteral("un"), QStringLiteral("deux")}));
    EXPECT_EQ(vusSurLaRacine, QStringList{QString()});
    EXPECT_EQ(vusSurLEnfant, QStringList{QString()});
    EXPECT_EQ(retenue.enAttente(), 3);
    QStringList vusDuNouveau;
    suivreEnContinu(enfant, [&] { vusDuNouveau.push_back(photo.titre()); });
    EXPECT_EQ(vusDuNouveau, QStringList{QStringLiteral("deux")}) << "a tracker made under a hold reads at once";
    delete partant;

    retenue.relacher();
    EXPECT_EQ(vusSurLaRacine, (QStringList{QString(), QStringLiteral("deux")}));
    EXPECT_EQ(vusSurLEnfant, (QStringList{QString(), QStringLiteral("deux")}));
    EXPECT_EQ(executionsDuPartant, 1);
    EXPECT_EQ(retenue.enAttente(), 0);
    // Re-armed by that run: followed as before the hold.
    photo.setTitre(QStringLiteral("trois"));
    tournerLaBoucle();
    EXPECT_EQ(vusSurLEnfant.back(), QStringLiteral("trois"));
    EXPECT_EQ(surLaRacine->executions(), 3);

    {
        RetenueDesSuivis detruite(&racine);
        detruite.retenir();
        photo.setTitre(QStringLiteral("quatre"));
        tournerLaBoucle();
        EXPECT_EQ(vusSurLEnfant.back(), QStringLiteral("trois"));
    }
    tournerLaBoucle();
    EXPECT_EQ(vusSurLEnfant.back(), QStringLiteral("quatre")) << "kept by a hold destroyed while on";
    EXPECT_EQ(surLEnfant->executions(), 4);
}
