// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Photos/Enregistrement.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QFile>
#include <QTemporaryDir>

#include <future>
#include <thread>

#include "support/BibliothequeTemporaire.h"
#include "support/DisquePleinDeTest.h"
#include "support/Ecoute.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Checks how `Enregistrement::save` reports the failure and success of saving a library. The
// outcome lives in one shared state: a failure sets the last error and the notice and adds to the
// count of failures in a row, and the next success clears them. Failures are provoked for real,
// with a trigger that refuses inserts, another connection that holds the write lock, or a small
// disk that is full. The state and the current language outlast a test, so the fixture saves once
// before and once after each test and puts the language back to French.
struct SavingTheLibrary : ::testing::Test, BibliothequeTemporaire {
    // A second connection to the same file, independent of the container, through which a test can
    // change the store behind its back.
    sqlite3* autre = nullptr;

    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(QFile::encodeName(chemin).constData(), &autre), SQLITE_OK);
        // Start from the working state, whatever an earlier test left behind.
        Enregistrement::save(conteneur->mainContext());
    }
    void TearDown() override
    {
        sqlite3_close(autre);
        definirLangueCourante(LangueInterface::francais);
        Enregistrement::save(conteneur->mainContext());
    }
    // The trigger is stored in the database itself, so it also applies to the container's
    // connection and stays until it is dropped. It fires on inserts into the photo table, so a
    // save with nothing new to insert still succeeds.
    void refuserLesEcritures(bool refuser)
    {
        sqlite3_exec(autre,
            refuser ? "CREATE TRIGGER refus BEFORE INSERT ON ZPHOTO BEGIN SELECT RAISE(ABORT, 'disque plein'); END;"
                    : "DROP TRIGGER refus;",
            nullptr, nullptr, nullptr);
    }
    // The photo exists only in the main context until a save succeeds.
    void inserer()
    {
        conteneur->mainContext().insert(std::make_shared<Photo>(QStringLiteral("a.jpg"), QString(), QString()));
    }
};

} // namespace

TEST_F(SavingTheLibrary, countsFailuresInARowAndResetsEverythingAtTheNextSuccess)
{
    auto& etat = Enregistrement::shared();
    // The lambda reads the two values whose changes are to be counted; the results themselves are
    // not needed.
    const Ecoute ecoute([&] {
        (void)etat.probleme();
        (void)etat.echecsDeSuite();
    });
    EXPECT_TRUE(Enregistrement::save(conteneur->mainContext()));
    EXPECT_EQ(ecoute.changements, 0); // nothing ever failed: nobody hears of a success

    refuserLesEcritures(true);
    inserer();
    // The language changes before the failures so that the notice is written in English. Going
    // back to French further down then shows that the notice is not translated again when it is
    // read.
    definirLangueCourante(LangueInterface::anglais);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Enregistrement::save(conteneur->mainContext()));
    // The same unsaved photo makes all three attempts fail, so the count reaches 3.
    EXPECT_EQ(etat.echecsDeSuite(), 3);
    // The trigger's own words reach the detailed error. They say "disque plein", yet the notice
    // below is the one for a write error, because it is chosen by the error code and not by the
    // text.
    EXPECT_TRUE(etat.derniereErreur().value_or(QString()).contains(QStringLiteral("disque plein")));
    const QString probleme = etat.probleme().value_or(QString());
    // A refusal of the store itself is a write error, not a full disk.
    EXPECT_EQ(probleme,
        traduire(QStringLiteral("La bibliothèque ne peut plus être enregistrée (erreur d'écriture sur le disque). Les "
                                "dernières modifications ne sont gardées qu'en mémoire.")));
    definirLangueCourante(LangueInterface::francais);
    EXPECT_EQ(etat.probleme(), probleme); // kept until the next failure

    refuserLesEcritures(false);
    // The failed saves have not dropped the photo, so the next one can still write it.
    EXPECT_TRUE(conteneur->mainContext().hasChanges());
    EXPECT_TRUE(Enregistrement::save(conteneur->mainContext()));
    EXPECT_FALSE(etat.probleme().has_value());
    EXPECT_EQ(etat.echecsDeSuite(), 0);
    EXPECT_FALSE(etat.derniereErreur().has_value());
    // One photo after three failures and a success: the repeated attempts have not inserted it
    // more than once.
    EXPECT_EQ(conteneur->mainContext().fetch<Photo>().size(), 1);
}

TEST_F(SavingTheLibrary, recordsAFailureReportedByOtherMeans)
{
    Enregistrement::signalerEchec(QStringLiteral("import"));
    EXPECT_EQ(Enregistrement::shared().derniereErreur(), QStringLiteral("import"));
    // The save in `SetUp` has reset the count, so this single report brings it to exactly 1.
    EXPECT_EQ(Enregistrement::shared().echecsDeSuite(), 1);
}

TEST(ASaveFailureNotice, tellsABusyStoreAndAFullDiskFromOtherWriteErrorsInEveryLanguage)
{
    const QString occupee = QStringLiteral(
        "La bibliothèque est occupée par une autre tâche et n'a pas pu être enregistrée. Les dernières modifications "
        "sont gardées en mémoire : elles seront enregistrées au prochain essai.");
    const QString pleine = QStringLiteral(
        "La bibliothèque ne peut plus être enregistrée : le disque qui la contient (%@) est plein. Les "
        "dernières modifications ne sont gardées qu'en mémoire : libérez de la place sur ce disque.");
    const QString ecriture = QStringLiteral("La bibliothèque ne peut plus être enregistrée (erreur d'écriture sur le "
                                            "disque). Les dernières modifications ne sont gardées qu'en mémoire.");
    // Extended SQLite codes keep the primary code in their low 8 bits: `SQLITE_BUSY_SNAPSHOT` is
    // 517, and 517 & 255 gives 5, which is `SQLITE_BUSY`. It therefore shares the text of a busy
    // store. A code of 0, which names no error, gets the general write error.
    const struct {
        int code;
        const QString& texte;
    } cas[] = {
        {SQLITE_BUSY, occupee},
        {SQLITE_BUSY_SNAPSHOT, occupee},
        {SQLITE_LOCKED, occupee},
        {SQLITE_FULL, pleine},
        {SQLITE_IOERR_WRITE, ecriture},
        {SQLITE_IOERR_FSYNC, ecriture},
        {SQLITE_READONLY, ecriture},
        {SQLITE_CONSTRAINT_TRIGGER, ecriture},
        {0, ecriture},
    };
    // The text comes back in French with its `%@` still unfilled; translation and the disk's name
    // are applied later.
    for (const auto& c : cas)
        EXPECT_EQ(Enregistrement::texteDuProbleme(c.code), c.texte) << c.code;
    // A sentence that comes back unchanged has no translation in that language, so each of the
    // three must differ from the French in all four.
    for (const QString* texte : {&occupee, &pleine, &ecriture})
        for (auto langue : {LangueInterface::anglais, LangueInterface::allemand, LangueInterface::espagnol,
                 LangueInterface::chinois}) {
            definirLangueCourante(langue);
            EXPECT_NE(traduire(*texte), *texte) << int(langue) << " " << texte->toStdString();
        }
    // This test has no fixture to restore the language, so it does so itself.
    definirLangueCourante(LangueInterface::francais);
}

TEST_F(SavingTheLibrary, reportsABusyStoreWhenABackgroundWriterHoldsItInsteadOfFreezingUntilItLetsGo)
{
    // Another writer holds the store until the save has been tried, however long that takes.
    std::promise<void> tenu;
    // The two promises fix the order: the save starts once the lock is held, and the lock is
    // released once the save has returned. A save that waited for the lock without limit would
    // hang the test.
    std::promise<void> essaye;
    std::thread ecrivain([&, fin = essaye.get_future()] {
        sqlite3* base = nullptr;
        sqlite3_open(QFile::encodeName(chemin).constData(), &base);
        // IMMEDIATE takes the write lock at once, without writing anything. A plain BEGIN would
        // take none and the save would go through.
        sqlite3_exec(base, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        tenu.set_value();
        fin.wait();
        sqlite3_exec(base, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(base);
    });
    tenu.get_future().wait();
    inserer();
    const bool enregistre = Enregistrement::save(conteneur->mainContext());
    essaye.set_value();
    // The thread has to be joined before the promises it refers to go out of scope, and destroying
    // a joinable `std::thread` would end the program.
    ecrivain.join();

    EXPECT_FALSE(enregistre);
    EXPECT_EQ(Enregistrement::shared().probleme(), traduire(Enregistrement::texteDuProbleme(SQLITE_BUSY)));
    // The refused photo is still pending, which lets the save on the next line write it without
    // inserting it again.
    EXPECT_TRUE(conteneur->mainContext().hasChanges());
    EXPECT_TRUE(Enregistrement::save(conteneur->mainContext())); // the writer is gone
}

// A library whose disk fills up: the notice names that disk by its mount point (the program runs
// on no "startup disk"), whatever holds the thumbnails.
TEST(ASaveFailureNotice, namesTheFullDiskThatHoldsTheLibrary)
{
    // The disk is mounted inside this folder, so `dossier` is declared first and is destroyed
    // after `disque`.
    QTemporaryDir dossier;
    DisquePleinDeTest disque(dossier.filePath(QStringLiteral("Photos")), 1024 * 1024);
    if (!disque.pret())
        GTEST_SKIP() << disque.erreur().toStdString();
    // The library is opened while there is still room, because the store file has to exist before
    // the disk is filled. Only the later save must run out of space.
    auto conteneur = ModelContainer::ouvrir(schemaDeLaBibliotheque(),
        ConfigurationDuStockage::fichier(disque.dossier() + QStringLiteral("/default.store")));
    ASSERT_TRUE(disque.remplir());
    auto photo = std::make_shared<Photo>(QStringLiteral("a.jpg"), QString(), QString());
    // The caption has 64 × 1024 = 65,536 characters, so the save needs far more room than a few
    // bytes left over on the full disk.
    photo->setCaptionEN(QString(64 * 1024, u'x'));
    conteneur->mainContext().insert(photo);

    EXPECT_FALSE(Enregistrement::save(conteneur->mainContext()));
    EXPECT_EQ(Enregistrement::shared().probleme(),
        QStringLiteral("La bibliothèque ne peut plus être enregistrée : le disque qui la contient (%1) est plein. Les "
                       "dernières modifications ne sont gardées qu'en mémoire : libérez de la place sur ce disque.")
            .arg(disque.dossier()));

    // Room again: the same changes are saved, and the notice goes.
    ASSERT_TRUE(QFile::remove(disque.dossier() + QStringLiteral("/remplissage")));
    // This success also clears the shared state, so the failure does not carry over to later
    // tests.
    EXPECT_TRUE(Enregistrement::save(conteneur->mainContext()));
    EXPECT_FALSE(Enregistrement::shared().probleme().has_value());
}
