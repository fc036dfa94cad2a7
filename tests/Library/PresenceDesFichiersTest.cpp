// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Photos/PresenceDesFichiers.h"
#include "Models/Records/Photo.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QFile>
#include <QTimer>

#include <stop_token>

#include "support/BibliothequeTemporaire.h"
#include "support/FinDeTache.h"
#include "support/MagasinDeTest.h"

#include <gtest/gtest.h>

namespace {

// A saved library whose photos' files are all gone but the first `presentes`: more photos than
// one slice holds, so that the flags are set over several turns of the loop.
struct UnDisqueParti : ::testing::Test, BibliothequeTemporaire {
    static constexpr qsizetype nombre = 2 * PresenceDesFichiers::tranche + 17;
    QList<std::shared_ptr<Photo>> photos;

    void SetUp() override
    {
        ModelContext& ctx = contexte();
        for (qsizetype i = 0; i < nombre; ++i) {
            const QString nom = QStringLiteral("p%1.jpg").arg(i);
            const QString fichier = dossier.filePath(nom);
            if (i < 3) {
                QFile f(fichier);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            }
            auto photo = std::make_shared<Photo>(nom, fichier, QStringLiteral("jpg"));
            ctx.insert(photo);
            photos.push_back(photo);
        }
        ctx.save();
    }

    // The flags as stored, counted by another connection.
    int manquantesEnregistrees()
    {
        MagasinDeTest magasin(chemin);
        return magasin.valeur("SELECT COUNT(*) FROM ZPHOTO WHERE ZFILEISMISSING = 1").toInt();
    }
};

} // namespace

// The flags of a whole gone disk are set and saved a slice per turn: the loop runs between two
// slices, and a change the user makes meanwhile is kept and saved with them.
TEST_F(UnDisqueParti, marqueLesPhotosSansFichierUneTrancheParTourEnGardantLesAutresChangements)
{
    ModelContext& ctx = contexte();
    const QHash<QUuid, bool> ecarts = PresenceDesFichiers::lireLesEcarts(ctx);
    ASSERT_EQ(ecarts.size(), nombre - 3);

    bool finie = false;
    bool tourPendantLaPasse = false;
    QTimer::singleShot(0, [&] {
        tourPendantLaPasse = !finie;
        // The user's edit, between two slices: of every photo, saved or not yet.
        for (const auto& photo : std::as_const(photos))
            photo->setCity(QStringLiteral("Lyon"));
    });
    auto passe = [&]() -> QCoro::Task<bool> {
        const bool change = co_await PresenceDesFichiers::appliquer(ctx, ecarts, {});
        finie = true;
        co_return change;
    }();
    EXPECT_TRUE(finDe(std::move(passe)));
    EXPECT_TRUE(tourPendantLaPasse);

    for (qsizetype i = 0; i < nombre; ++i) {
        EXPECT_EQ(photos.at(i)->fileIsMissing(), i >= 3) << i;
        EXPECT_EQ(photos.at(i)->city(), QStringLiteral("Lyon")) << i;
    }
    EXPECT_EQ(manquantesEnregistrees(), nombre - 3);
    // Nothing stays pending apart from what the user changed after the last slice was saved.
    ctx.save();
    MagasinDeTest magasin(chemin);
    EXPECT_EQ(magasin.valeur("SELECT COUNT(*) FROM ZPHOTO WHERE ZCITY = 'Lyon'").toInt(), nombre);
}

// Stopped between two slices (the window closing), the pass keeps what it saved and touches no
// other photo; a photo removed from the library meanwhile is passed over.
TEST_F(UnDisqueParti, arreteeEntreDeuxTranchesGardeLaPremiereEtNeTouchePlusRien)
{
    ModelContext& ctx = contexte();
    const QHash<QUuid, bool> ecarts = PresenceDesFichiers::lireLesEcarts(ctx);
    std::stop_source arret;
    QTimer::singleShot(0, [&] { arret.request_stop(); });
    EXPECT_TRUE(finDe(PresenceDesFichiers::appliquer(ctx, ecarts, arret.get_token())));
    qsizetype marquees = 0;
    for (const auto& photo : std::as_const(photos))
        marquees += photo->fileIsMissing() ? 1 : 0;
    EXPECT_EQ(marquees, PresenceDesFichiers::tranche);
    EXPECT_FALSE(ctx.hasChanges());
    EXPECT_EQ(manquantesEnregistrees(), PresenceDesFichiers::tranche);

    // Again, with a photo gone from the library before its slice.
    ctx.remove(photos.back());
    ctx.save();
    const QHash<QUuid, bool> reste = PresenceDesFichiers::lireLesEcarts(ctx);
    EXPECT_TRUE(finDe(PresenceDesFichiers::appliquer(ctx, reste, {})));
    EXPECT_EQ(manquantesEnregistrees(), nombre - 4);
    EXPECT_FALSE(ctx.hasChanges());
}
