// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Annulations/Restauration.h"
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "support/BibliothequeTemporaire.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Checks the restore functions, which take former values keyed by photo identifier, hand them to a
// Photo setter, run a follow-up on the photos concerned and save the context. The library is held
// in memory. The photo helper saves each record it creates, so that changes found pending later
// come from the test itself.
struct AFieldRestore : ::testing::Test, BibliothequeTemporaire {
    AFieldRestore() : BibliothequeTemporaire(enMemoire) {}

    std::shared_ptr<Photo> photo(const char* nom)
    {
        auto p = std::make_shared<Photo>(QString::fromUtf8(nom), QString(), QString());
        contexte().insert(p);
        contexte().save();
        return p;
    }
};

} // namespace

TEST_F(AFieldRestore, setsThePhotosStillThereThenRunsTheFollowUpAndSaves)
{
    auto a = photo("a");
    auto b = photo("b");
    auto supprimee = photo("c");
    // Kept before the record goes, to give the restore an identifier that no longer matches a
    // photo. Its value must be skipped without stopping the other two.
    const QUuid idSupprimee = supprimee->identifier();
    contexte().remove(supprimee);
    contexte().save();
    supprimee.reset();

    QStringList vus;
    const bool enregistre = restaurerTexte(
        {{a->identifier(), QStringLiteral("titre a")}, {b->identifier(), QStringLiteral("titre b")},
            {idSupprimee, QStringLiteral("perdu")}},
        contexte(), &Photo::setTitre, [&](Photo& p) { vus.push_back(p.fileName() + QLatin1Char(':') + p.titre()); });
    EXPECT_TRUE(enregistre);
    // The order in which the photos are handled is not part of what is checked.
    vus.sort();
    EXPECT_EQ(vus, (QStringList{QStringLiteral("a:titre a"), QStringLiteral("b:titre b")}));
    EXPECT_FALSE(contexte().hasChanges());

    EXPECT_TRUE(restaurerBool({{a->identifier(), true}}, contexte(), &Photo::setModelRelease));
    EXPECT_TRUE(a->modelRelease());
    EXPECT_TRUE(restaurerListe({{b->identifier(), {QStringLiteral("x")}}}, contexte(), &Photo::setEtiquettes));
    EXPECT_EQ(b->etiquettes(), QStringList{QStringLiteral("x")});
}

TEST_F(AFieldRestore, savesOnceEvenWhenNothingWasToRestore)
{
    auto a = photo("a");
    a->setTitre(QStringLiteral("en attente"));
    // Lets notices still queued from the creation of the photo go out before the spy starts
    // counting.
    QCoreApplication::processEvents();
    QSignalSpy sauvegardes(&conteneur->sauvegardes(), &SauvegardesDuConteneur::contexteEnregistre);
    int suites = 0;
    // With no value to restore the follow-up never runs, but the save still happens and takes the
    // pending title with it.
    EXPECT_TRUE(restaurerTexte({}, contexte(), &Photo::setTitre, [&](Photo&) { ++suites; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(suites, 0);
    EXPECT_EQ(sauvegardes.size(), 1);
    EXPECT_FALSE(contexte().hasChanges());
}
