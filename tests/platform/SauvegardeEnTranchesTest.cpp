// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Store/NotificationDeSauvegarde.h"

#include "support/ValidationRetenue.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <future>

namespace {

constexpr int nombre = 200;

// A store of `nombre` photos titled "avant", all retitled in the main context, not saved yet.
struct ASaveInSlices : ::testing::Test {
    QTemporaryDir dossier;
    std::shared_ptr<ModelContainer> conteneur = ouvrir();
    QList<std::shared_ptr<Photo>> photos;

    std::shared_ptr<ModelContainer> ouvrir() const
    {
        return ModelContainer::ouvrir(
            schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(dossier.filePath(QStringLiteral("s.store"))));
    }
    ASaveInSlices()
    {
        auto& contexte = conteneur->mainContext();
        for (int i = 0; i < nombre; ++i) {
            auto photo = std::make_shared<Photo>(
                QStringLiteral("%1.jpg").arg(i), QStringLiteral("/p/%1.jpg").arg(i), QStringLiteral("jpg"));
            photo->setTitre(QStringLiteral("avant"));
            contexte.insert(photo);
            photos.push_back(photo);
        }
        contexte.save();
        for (const auto& photo : std::as_const(photos))
            photo->setTitre(QStringLiteral("après"));
    }
    ModelContext& principal() const { return conteneur->mainContext(); }
    // One slice that writes a few records at most (the limit has passed already).
    bool uneTranche() { return principal().sauvegarderEnTranches(QDeadlineTimer(0)); }
    // The photos titled `titre` as another connection reads the store.
    qsizetype stockees(const QString& titre) const
    {
        return std::async(std::launch::async, [&] {
            auto fond = conteneur->nouveauContexte();
            return fond->fetchCount<Photo>(PredicatDeRecherche::egal(QStringLiteral("titre"), titre));
        }).get();
    }
};

} // namespace

TEST_F(ASaveInSlices, commitsEveryChangeAtOnceAfterTheLastSliceWhileTheContextReadsThemMeanwhile)
{
    int tranches = 0;
    while (!uneTranche()) {
        ++tranches;
        EXPECT_TRUE(principal().hasChanges());
        EXPECT_EQ(nombre, principal().fetchCount<Photo>(PredicatDeRecherche::egal(QStringLiteral("titre"), QStringLiteral("après"))));
        EXPECT_EQ(0, stockees(QStringLiteral("après")));
    }
    EXPECT_GT(tranches, 2);
    EXPECT_FALSE(principal().hasChanges());
    EXPECT_EQ(nombre, stockees(QStringLiteral("après")));
}

TEST_F(ASaveInSlices, savesAChangeMadeDuringTheSlicesAfterwardsInOrder)
{
    ASSERT_FALSE(uneTranche());
    // Written already by the first slice, then changed again; and one changed twice before its slice.
    photos.first()->setTitre(QStringLiteral("encore"));
    photos.last()->setTitre(QStringLiteral("dernier"));
    while (!uneTranche()) {
    }
    EXPECT_FALSE(principal().hasChanges());
    EXPECT_EQ(1, stockees(QStringLiteral("encore")));
    EXPECT_EQ(1, stockees(QStringLiteral("dernier")));
    EXPECT_EQ(nombre - 2, stockees(QStringLiteral("après")));
}

TEST_F(ASaveInSlices, isWrittenWholeBySaveAsOnQuittingAndByTheContextGoing)
{
    for (const bool parLaFermeture : {false, true}) {
        SCOPED_TRACE(parLaFermeture);
        const QString titre = parLaFermeture ? QStringLiteral("fermeture") : QStringLiteral("sortie");
        for (const auto& photo : std::as_const(photos))
            photo->setTitre(titre);
        ASSERT_FALSE(uneTranche());
        ASSERT_TRUE(principal().sauvegardeEnCours());
        if (parLaFermeture) {
            photos.clear();
            conteneur.reset();
            conteneur = ouvrir();
        } else {
            principal().save();
        }
        EXPECT_FALSE(principal().hasChanges());
        EXPECT_EQ(nombre, stockees(titre));
    }
}

TEST_F(ASaveInSlices, keepsItsChangesPendingWhenItFailsAndThenWinsOverASaveCommittedBeforeIt)
{
    // Another thread deletes one photo and retitles another before the slices begin; the main
    // thread hears of it only once they failed.
    const QUuid supprimee = photos[3]->identifier();
    const QUuid retitree = photos[5]->identifier();
    std::async(std::launch::async, [&] {
        auto fond = conteneur->nouveauContexte();
        auto lues = fond->fetch<Photo>(QSet<QUuid>{supprimee, retitree});
        for (const auto& photo : lues)
            if (photo->identifier() == supprimee)
                fond->remove(photo);
            else
                photo->setTitre(QStringLiteral("du fond"));
        fond->save();
    }).get();
    // The row deleted meanwhile makes the save fail: nothing written, the other changes pending.
    bool fini = false;
    EXPECT_THROW(
        {
            while (!fini)
                fini = uneTranche();
        },
        ErreurDeStockage);
    EXPECT_FALSE(principal().sauvegardeEnCours());
    QCoreApplication::processEvents();
    EXPECT_TRUE(principal().hasChanges());
    EXPECT_EQ(nombre - 1, principal().nombreEnAttente<Photo>());
    EXPECT_EQ(QStringLiteral("après"), photos[5]->titre());
    while (!uneTranche()) {
    }
    EXPECT_EQ(nombre - 1, stockees(QStringLiteral("après")));
}

namespace {

// A store of photos whose captions, long enough for the save of their change to go past SQLite's
// page cache, all grow in the main context (their pages split), not saved yet. Each save announced
// is noted with what another connection reads of the store as it is announced.
struct ALargeSaveInSlices : ::testing::Test {
    static constexpr int nombre = 3000;
    ValidationRetenue retenue;
    QTemporaryDir dossier;
    std::shared_ptr<ModelContainer> conteneur = ModelContainer::ouvrir(
        schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(dossier.filePath(QStringLiteral("s.store"))));
    QList<std::shared_ptr<Photo>> photos;
    // For each save announced: the photos it told changed, and those the store then held as changed.
    QList<std::pair<qsizetype, qsizetype>> annonces;

    static QString legende(const char* mot, int fois) { return QString::fromLatin1(mot).repeated(fois); }

    ALargeSaveInSlices()
    {
        for (int i = 0; i < nombre; ++i) {
            auto photo = std::make_shared<Photo>(
                QStringLiteral("%1.jpg").arg(i), QStringLiteral("/p/%1.jpg").arg(i), QStringLiteral("jpg"));
            photo->setCaptionEN(legende("port ", 300));
            principal().insert(photo);
            photos.push_back(photo);
        }
        principal().save();
        QObject::connect(&conteneur->sauvegardes(), &SauvegardesDuConteneur::contexteEnregistre,
            [this](const NotificationDeSauvegarde& notification) {
                annonces.push_back({notification.modifies.size(), stockees()});
            });
        for (const auto& photo : std::as_const(photos))
            photo->setCaptionEN(legende("phare ", 400));
    }
    ModelContext& principal() const { return conteneur->mainContext(); }
    // The photos with the new caption as another connection reads the store.
    qsizetype stockees() const
    {
        return std::async(std::launch::async, [&] {
            auto fond = conteneur->nouveauContexte();
            return fond->fetchCount<Photo>(
                PredicatDeRecherche::egal(QStringLiteral("captionEN"), legende("phare ", 400)));
        }).get();
    }
    // Slices of 4 ms with a turn of the loop after each, as the batch works go, until the commit is
    // held (with `tours` more turns of the loop meanwhile) or the save has ended: the turns the loop
    // made while the commit was held.
    int toursPendantLaValidation(int tours)
    {
        int pendant = 0;
        retenue.armer();
        while (pendant < tours) {
            const bool fini = principal().sauvegarderEnTranches(QDeadlineTimer(4));
            if (retenue.tient()) {
                // Meanwhile the photos read in memory as they stand, and the store as it was.
                EXPECT_EQ(photos.last()->captionEN(), legende("phare ", 400));
                EXPECT_EQ(stockees(), 0);
                ++pendant;
            }
            QCoreApplication::processEvents();
            if (fini)
                break;
        }
        retenue.relacher();
        return pendant;
    }
    bool annoncee()
    {
        const QDeadlineTimer limite(10'000);
        while (annonces.isEmpty() && !limite.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return !annonces.isEmpty();
    }
};

} // namespace

// Past the page cache, the commit leaves the thread of the slices free: the loop turns while it
// runs, the photos in memory and the store read as before it; then the save is announced once,
// whole, and nothing is pending.
TEST_F(ALargeSaveInSlices, commitsOffTheThreadOfItsSlicesAndIsAnnouncedOnceWhole)
{
    EXPECT_EQ(toursPendantLaValidation(3), 3);
    ASSERT_TRUE(annoncee());
    EXPECT_EQ(annonces, (QList<std::pair<qsizetype, qsizetype>>{{nombre, nombre}}));
    EXPECT_TRUE(principal().sauvegarderEnTranches(QDeadlineTimer(4)));
    EXPECT_FALSE(principal().hasChanges());
    EXPECT_EQ(stockees(), nombre);
}

// A save given up (an undo) or finished at once (save(), a quit) while its commit runs: the commit
// is no longer taken back and stands, announced once; the changes made meanwhile go into the next
// save.
TEST_F(ALargeSaveInSlices, givenUpOrFinishedWhileItCommitsStandsAndIsAnnouncedOnce)
{
    struct Cas {
        const char* nom;
        std::function<void(ModelContext&)> pendant;
    };
    const Cas cas[] = {
        {"given up", [](ModelContext& contexte) { contexte.abandonnerLaSauvegarde(); }},
        {"saved", [](ModelContext& contexte) { contexte.save(); }},
    };
    int tour = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        if (tour++ > 0)
            for (const auto& photo : std::as_const(photos))
                photo->setCaptionEN(legende(tour % 2 ? "phare " : "quai ", 400 + tour));
        annonces.clear();
        retenue.armer();
        while (!retenue.tient() && !principal().sauvegarderEnTranches(QDeadlineTimer(4))) {
        }
        ASSERT_TRUE(retenue.tient());
        photos.first()->setTitre(QStringLiteral("pendant"));
        retenue.relacher();
        c.pendant(principal());
        QCoreApplication::processEvents();
        ASSERT_EQ(annonces.size(), c.nom == std::string("saved") ? 2 : 1);
        EXPECT_EQ(annonces.front().first, nombre);
        // Only the title changed meanwhile is left, saved by the next save (done by save() itself).
        EXPECT_EQ(principal().hasChanges(), c.nom != std::string("saved"));
        principal().save();
        EXPECT_FALSE(principal().hasChanges());
    }
}
