// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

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
