// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/ApplicationAuLot.h"

#include "Library/Annulations/FileDesLots.h"
#include "Library/Photos/Enregistrement.h"
#include "Models/Calculs/BatchValues.h"
#include "Models/Records/Photo.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Store/NotificationDeSauvegarde.h"

#include "support/BibliothequeTemporaire.h"
#include "support/MagasinDeTest.h"
#include "support/ValidationRetenue.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMap>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qt::StringLiterals;

// A store of photos of Lyon, all of them in one batch that moves them to Brest, applied and saved
// a slice at a time; every state of the store a save leaves is noted.
struct UneApplicationAuLot : ::testing::Test, BibliothequeTemporaire {
    // Enough for the application and its save to take many slices.
    static constexpr int nombre = 4000;

    UneApplicationAuLot()
    {
        for (int i = 0; i < nombre; ++i) {
            auto photo = std::make_shared<Photo>(u"%1.jpg"_s.arg(i), u"/p/%1.jpg"_s.arg(i), u"jpg"_s);
            photo->setCity(u"Lyon"_s);
            photo->setTagsEN({u"harbour"_s});
            contexte().insert(photo);
            photos.push_back(photo);
        }
        contexte().save();
        QObject::connect(&conteneur->sauvegardes(), &SauvegardesDuConteneur::contexteEnregistre, &pile,
            [this] { etatsEnregistres.push_back(villesEnBase()); });
    }
    ~UneApplicationAuLot() override
    {
        // The steps let go of their photos through the batch works: those run here, while the
        // test's library is open, not in the next test, which would find works queued.
        pile.clear();
        FileDesLots::terminer();
    }

    void appliquer()
    {
        BatchValues valeurs;
        valeurs.city = u"Brest"_s;
        ApplicationAuLot::appliquer(photos, valeurs, contexte(), &pile, true);
    }
    // Lets the batch works go a slice at a time until `condition` holds (a minute at most).
    static bool attendre(const std::function<bool()>& condition)
    {
        const QDeadlineTimer limite(60'000);
        while (!condition() && !limite.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return condition();
    }
    bool auRepos() { return attendre([this] { return FileDesLots::estVide() && !contexte().hasChanges(); }); }
    bool finies() { return attendre([] { return FileDesLots::estVide(); }); }

    // How many photos have each city, in memory and as another connection reads the store.
    QMap<QString, int> villesEnMemoire() const
    {
        QMap<QString, int> villes;
        for (const auto& photo : photos)
            ++villes[photo->city()];
        return villes;
    }
    QMap<QString, int> villesEnBase() const
    {
        QMap<QString, int> villes;
        const auto lecteur = conteneur->nouveauContexte();
        for (const auto& ligne : lecteur->fetchValues<Photo>({u"city"_s}))
            ++villes[ligne.value(0).toString()];
        return villes;
    }
    static QMap<QString, int> toutes(const QString& ville) { return {{ville, nombre}}; }

    QUndoStack pile;
    QList<std::shared_ptr<Photo>> photos;
    QList<QMap<QString, int>> etatsEnregistres;
};

} // namespace

// An undo asked while the batch is still being applied, or saved, stops it there: nothing of the
// batch is ever committed, the photos and the store end as they were, also when the undo's own
// save fails first (reported, the photos' values kept pending and saved by the next save); the
// redo then gives the whole batch back, in one commit, and a last undo takes it back whole.
TEST_F(UneApplicationAuLot, undoneBeforeItsSaveIsNeverCommittedAndItsRedoGivesItBackWhole)
{
    struct Cas {
        const char* nom;
        std::function<bool(UneApplicationAuLot&)> quandAnnuler;
        // Another connection holds the store's writes while the undo saves.
        bool enregistrementRefuse;
    };
    const Cas cas[] = {
        {"while applied", [](UneApplicationAuLot& t) { return t.photos.front()->city() == u"Brest"_s; }, false},
        {"while saved", [](UneApplicationAuLot& t) { return t.contexte().sauvegardeEnCours(); }, false},
        {"its save refused", [](UneApplicationAuLot& t) { return t.photos.front()->city() == u"Brest"_s; }, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        etatsEnregistres.clear();
        appliquer();
        ASSERT_TRUE(attendre([&] { return c.quandAnnuler(*this); }));
        ASSERT_TRUE(etatsEnregistres.isEmpty()) << "the batch was saved before its undo";
        ASSERT_EQ(pile.count(), 1);

        std::unique_ptr<MagasinDeTest> autre;
        if (c.enregistrementRefuse) {
            autre = std::make_unique<MagasinDeTest>(chemin);
            autre->executer("BEGIN IMMEDIATE");
        }
        pile.undo();
        if (c.enregistrementRefuse) {
            ASSERT_TRUE(finies());
            EXPECT_GE(Enregistrement::shared().echecsDeSuite(), 1);
            EXPECT_TRUE(contexte().hasChanges());
            EXPECT_EQ(villesEnMemoire(), toutes(u"Lyon"_s));
            EXPECT_EQ(villesEnBase(), toutes(u"Lyon"_s));
            autre->executer("ROLLBACK");
            autre.reset();
            EXPECT_TRUE(Enregistrement::save(contexte()));
        }
        ASSERT_TRUE(auRepos());
        EXPECT_EQ(villesEnMemoire(), toutes(u"Lyon"_s));
        EXPECT_EQ(villesEnBase(), toutes(u"Lyon"_s));
        for (const auto& etat : std::as_const(etatsEnregistres))
            EXPECT_EQ(etat, toutes(u"Lyon"_s)) << "a save committed part of the batch undone";

        etatsEnregistres.clear();
        pile.redo();
        ASSERT_TRUE(auRepos());
        EXPECT_EQ(villesEnMemoire(), toutes(u"Brest"_s));
        EXPECT_EQ(etatsEnregistres, QList{toutes(u"Brest"_s)}) << "the redo is committed whole, at once";
        for (const auto& photo : std::as_const(photos))
            EXPECT_EQ(photo->tagsEN(), QStringList{u"harbour"_s});

        pile.undo();
        ASSERT_TRUE(auRepos());
        EXPECT_EQ(villesEnMemoire(), toutes(u"Lyon"_s));
        EXPECT_EQ(villesEnBase(), toutes(u"Lyon"_s));
        pile.clear();
    }
}

// The undo and the redo of a batch whose photos nothing else has touched since write back, and
// save, only the values the batch changed: each save tells its photos changed in the batch's
// property alone. A photo changed meanwhile by other means gets every value of its snapshot back,
// also at a redo: those the batch did not change as they were before it.
TEST_F(UneApplicationAuLot, itsUndoAndRedoWriteBackOnlyWhatTheBatchChanged)
{
    QList<std::bitset<128>> ecrites;
    QObject::connect(&conteneur->sauvegardes(), &SauvegardesDuConteneur::contexteEnregistre, &pile,
        [&](const NotificationDeSauvegarde& notification) { ecrites.append(notification.proprietesModifiees); });
    std::bitset<128> ville;
    ville.set(size_t(Photo::entite().indexDe(u"city"_s)));

    enum class Touchee { jamais, apresLeLot, apresSonAnnulation };
    struct Cas {
        const char* nom;
        Touchee touchee; // when one photo's title is changed outside the batch's step
    };
    const auto toucher = [this] {
        photos[7]->setTitre(u"Phare"_s);
        contexte().save();
    };
    for (const Cas c : {Cas{"untouched", Touchee::jamais}, Cas{"one photo touched", Touchee::apresLeLot},
             Cas{"one photo touched after the undo", Touchee::apresSonAnnulation}}) {
        SCOPED_TRACE(c.nom);
        appliquer();
        ASSERT_TRUE(auRepos());
        if (c.touchee == Touchee::apresLeLot)
            toucher();
        // Undone, redone, then undone again: the photos are of Lyon for the next case.
        for (const bool annuler : {true, false, true}) {
            if (!annuler && c.touchee == Touchee::apresSonAnnulation)
                toucher();
            ecrites.clear();
            annuler ? pile.undo() : pile.redo();
            ASSERT_TRUE(auRepos());
            EXPECT_EQ(villesEnMemoire(), toutes(annuler ? u"Lyon"_s : u"Brest"_s));
            EXPECT_EQ(villesEnBase(), toutes(annuler ? u"Lyon"_s : u"Brest"_s));
            ASSERT_EQ(ecrites.size(), nombre);
            // Touched, the snapshot's title (none) comes back with the rest.
            EXPECT_EQ(photos[7]->titre(), QString());
            for (qsizetype i = 0; i < ecrites.size() && c.touchee == Touchee::jamais; ++i) {
                ASSERT_EQ(ecrites[i], ville) << "photo " << i;
            }
        }
        pile.clear();
        ASSERT_TRUE(auRepos());
    }
}

namespace {

// The same, its store's commits held on demand from its opening on.
struct AvecUneValidationRetenue {
    ValidationRetenue retenue;
};
struct UneGrandeApplicationAuLot : AvecUneValidationRetenue, UneApplicationAuLot {};

} // namespace

// Over photos whose rows fill far more than SQLite's page cache, the batch's save commits on a
// thread of its own. An undo asked while that commit runs no longer stops it: the batch stands,
// saved whole, then the undo's save puts every photo back, in memory and in the store; its redo and
// a last undo each come whole, and nothing else is left pending.
TEST_F(UneGrandeApplicationAuLot, undoneWhileItsCommitRunsApartEndsAsItBeganAndComesBackWhole)
{
    for (const auto& photo : std::as_const(photos))
        photo->setCaptionEN(u"phare "_s.repeated(400));
    ASSERT_TRUE(Enregistrement::save(contexte()));
    etatsEnregistres.clear();

    retenue.armer();
    appliquer();
    // Held on the thread of the slices, it would hold the loop: the wait never blocks for events.
    const QDeadlineTimer limite(20'000);
    while (!retenue.tient() && !limite.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(retenue.tient()) << "the commit was not held apart";
    // Meanwhile the photos read as the batch left them, and the store as it was.
    EXPECT_EQ(villesEnMemoire(), toutes(u"Brest"_s));
    EXPECT_EQ(villesEnBase(), toutes(u"Lyon"_s));
    pile.undo();
    retenue.relacher();
    ASSERT_TRUE(auRepos());
    EXPECT_EQ(villesEnMemoire(), toutes(u"Lyon"_s));
    EXPECT_EQ(villesEnBase(), toutes(u"Lyon"_s));
    EXPECT_EQ(etatsEnregistres, (QList{toutes(u"Brest"_s), toutes(u"Lyon"_s)}));

    for (const bool annuler : {false, true}) {
        etatsEnregistres.clear();
        annuler ? pile.undo() : pile.redo();
        ASSERT_TRUE(auRepos());
        const QString ville = annuler ? u"Lyon"_s : u"Brest"_s;
        EXPECT_EQ(villesEnMemoire(), toutes(ville));
        EXPECT_EQ(etatsEnregistres, QList{toutes(ville)});
    }
    EXPECT_FALSE(contexte().hasChanges());
}
