// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Barre/FichiersDeLaSelection.h"

#include "Library/Photos/Bibliotheque.h"
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "Views/MainWindow/Barre/FichiersDesPhotos.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A library of a few photos, one file in three missing, read by a selection's reading that reads
// more than `immediate` photos a slice at a time.
struct LesFichiersDUneSelection : ::testing::Test {
    static constexpr qsizetype immediate = 4;
    static constexpr int nombre = 12;

    LesFichiersDUneSelection()
    {
        for (int i = 0; i < nombre; ++i) {
            auto photo = std::make_shared<Photo>(u"p%1.jpg"_s.arg(i), u"/photos/p%1.jpg"_s.arg(i), u"jpg"_s);
            photo->setFileIsMissing(i % 3 == 0);
            conteneur->mainContext().insert(photo);
        }
        conteneur->mainContext().save();
        bibliotheque = std::make_unique<Bibliotheque>(conteneur);
        fichiers = std::make_unique<FichiersDesPhotos>(*bibliotheque);
        lecture = std::make_unique<FichiersDeLaSelection>(*fichiers);
        lecture->setLectureImmediateAuPlus(immediate);
        toutes = bibliotheque->photos();
    }

    // The reading of `photos`, waited for when it is made a slice at a time.
    const FichiersDeLaSelection::Lecture* lire(const QList<std::shared_ptr<Photo>>& photos)
    {
        if (const auto* faite = lecture->de(photos))
            return faite;
        QSignalSpy lus(lecture.get(), &FichiersDeLaSelection::lus);
        if (!lus.wait(10'000))
            return nullptr;
        return lecture->de(photos);
    }

    std::shared_ptr<ModelContainer> conteneur
        = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::memoire());
    std::unique_ptr<Bibliotheque> bibliotheque;
    std::unique_ptr<FichiersDesPhotos> fichiers;
    std::unique_ptr<FichiersDeLaSelection> lecture;
    QList<std::shared_ptr<Photo>> toutes;
};

} // namespace

// Select All, a click on one photo, Select All again: the reading of all of them is at hand the
// second time, as long as no file changed; a file found meanwhile is read again, with its address.
TEST_F(LesFichiersDUneSelection, KeepTheLargeSelectionReadBeforeAndItsFilesAsTheyAre)
{
    ASSERT_EQ(toutes.size(), nombre);
    EXPECT_EQ(lecture->de(toutes), nullptr);
    const auto* premiere = lire(toutes);
    ASSERT_NE(premiere, nullptr);
    EXPECT_EQ(premiere->cibles, nombre - nombre / 3);
    const QList<QUrl> adresses = premiere->adresses;
    EXPECT_EQ(adresses.size(), nombre - nombre / 3);
    EXPECT_FALSE(adresses.contains(QUrl()));

    ASSERT_NE(lecture->de({toutes.first()}), nullptr);
    const auto* retrouvee = lecture->de(toutes);
    ASSERT_NE(retrouvee, nullptr);
    EXPECT_EQ(retrouvee->cibles, nombre - nombre / 3);
    EXPECT_EQ(retrouvee->adresses, adresses);

    // A missing file found: the reading kept is stale, the new one counts it with its address.
    const std::shared_ptr<Photo> retrouve = *std::find_if(
        toutes.cbegin(), toutes.cend(), [](const std::shared_ptr<Photo>& photo) { return photo->fileIsMissing(); });
    ASSERT_NE(lecture->de({toutes.first()}), nullptr);
    retrouve->setFileIsMissing(false);
    conteneur->mainContext().save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fichiers->presences() > 0; }, 10'000));
    const auto* relue = lire(toutes);
    ASSERT_NE(relue, nullptr);
    EXPECT_EQ(relue->cibles, nombre - nombre / 3 + 1);
    EXPECT_TRUE(relue->adresses.contains(QUrl::fromLocalFile(retrouve->filePath())));
}
