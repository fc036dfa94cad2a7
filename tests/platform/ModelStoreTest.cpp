// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Records/ExportProfile.h"
#include "Models/Records/Photo.h"
#include "Models/Records/Preset.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "Models/Vocabulaires/PhotoStatus.h"
#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "support/AffichageQt.h"
#include "support/MagasinDeTest.h"
#include "support/ValeursInhabituelles.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <future>
#include <optional>
#include <thread>

namespace {

// Gives each test a temporary folder of its own, removed with the fixture, and a single store path
// in it. Calling ouvrir() again in a test opens that same path, which is how the tests read back
// what an earlier container wrote.
struct AStore : ::testing::Test {
    QTemporaryDir dossier;
    QString chemin() const { return dossier.path() + QStringLiteral("/default.store"); }
    std::shared_ptr<ModelContainer> ouvrir()
    {
        return ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(chemin()));
    }

    // Changes one photo in a background context of its own thread and saves it there.
    static void modifierEnFond(
        ModelContainer& conteneur, const QUuid& identifiant, const std::function<void(Photo&)>& modifier)
    {
        // get() blocks until the save is done and rethrows what the task threw. The main context
        // has not heard of the save at that point: the test must call traiterLesEvenements()
        // first. The identifier must be that of a saved photo, since the result is dereferenced
        // directly.
        std::async(std::launch::async, [&] {
            // The context is created, used and destroyed inside the task, so it never leaves its
            // thread.
            auto fond = conteneur.nouveauContexte();
            modifier(*fond->fetch<Photo>(QSet<QUuid>{identifiant}).value(0));
            fond->save();
        }).get();
    }

    // Delivers the main-thread notifications queued so far.
    static void traiterLesEvenements()
    {
        // To be called on the main thread. Before it runs, records of the main context still show
        // their values from before a background save.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
};

} // namespace

TEST_F(AStore, keepsEveryPhotoPropertyAcrossASaveAndASecondContainer)
{
    const auto& type = Photo::entite();
    // Pins the size of the schema: a property added to Photo stops the test here until the number
    // is raised.
    ASSERT_EQ(type.proprietes.size(), 82);
    QList<QVariant> attendues;
    {
        auto conteneur = ouvrir();
        auto photo
            = std::make_shared<Photo>(QStringLiteral("a.jpg"), QStringLiteral("/p/a.jpg"), QStringLiteral("jpg"));
        for (int i = 0; i < type.proprietes.size(); ++i) {
            attendues.push_back(valeurInhabituelle(type.proprietes[i], i));
            // A column that was never written reads as its default, so a test value equal to the
            // default would pass without proving anything.
            ASSERT_NE(attendues.last(), type.proprietes[i].valeurParDefaut()) << type.proprietes[i].nom.toStdString();
            photo->setValeur(i, attendues.last());
        }
        conteneur->mainContext().insert(photo);
        conteneur->mainContext().save();
    }
    // The first container and its photo are gone with the block above, so the values compared
    // below come from the file.
    auto relu = ouvrir();
    const auto photos = relu->mainContext().fetch<Photo>();
    ASSERT_EQ(photos.size(), 1);
    for (int i = 0; i < type.proprietes.size(); ++i)
        EXPECT_EQ(photos[0]->valeur(i), attendues[i]) << type.proprietes[i].nom.toStdString();
}

TEST_F(AStore, laysOutTablesAndColumnsAsZPlusTheNameInCapitals)
{
    // The returned container is dropped at once, so the store is already closed when the
    // command-line tool reads it.
    ouvrir();
    QProcess sqlite;
    // Needs the sqlite3 tool on the PATH. If it can't be started, waitForFinished() returns false
    // and the test stops at the assertion.
    sqlite.start(
        QStringLiteral("sqlite3"), {chemin(), QStringLiteral(".tables"), QStringLiteral("PRAGMA table_info(ZPHOTO);")});
    ASSERT_TRUE(sqlite.waitForFinished(60000));
    const QString sortie = QString::fromUtf8(sqlite.readAllStandardOutput());
    for (const char* table : {"ZPHOTO", "ZPRESET", "ZEXPORTPROFILE"})
        EXPECT_TRUE(sortie.contains(QLatin1String(table))) << table;
    // The tool separates fields with bars, so a name searched with a bar on each side matches a
    // whole column name and not part of a longer one.
    for (const char* colonne : {"|ZIDENTIFIER|", "|ZFILENAME|", "|ZTHUMBNAILDATA|", "|ZAUTRESLANGUES|",
             "|ZGEOCODEATTEMPTED|", "|ZESTIMATEDCOSTUSD|"})
        EXPECT_TRUE(sortie.contains(QLatin1String(colonne))) << colonne;

    QProcess mode;
    // SQLite records write-ahead logging in the database file itself, which is why another process
    // still sees it after the container has closed.
    mode.start(QStringLiteral("sqlite3"), {chemin(), QStringLiteral("PRAGMA journal_mode;")});
    ASSERT_TRUE(mode.waitForFinished(60000));
    EXPECT_EQ(mode.readAllStandardOutput().trimmed(), "wal");
}

TEST_F(AStore, addsAMissingColumnWhichReadsAsTheDefault)
{
    // A library written before the per-language sheets existed.
    ouvrir();
    // Plain SQLite turns the fresh store into an older one: a column is dropped, and a row is
    // added that fills only four columns.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(chemin()).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                  "ALTER TABLE ZPHOTO DROP COLUMN ZAUTRESLANGUES;"
                  "INSERT INTO ZPHOTO (Z_ENT, Z_OPT, ZFILENAME, ZSTATUSRAW) VALUES (1, 1, 'old.jpg', 'pret');",
                  nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);

    auto conteneur = ouvrir();
    const auto photos = conteneur->mainContext().fetch<Photo>();
    ASSERT_EQ(photos.size(), 1);
    EXPECT_EQ(photos[0]->fileName(), QStringLiteral("old.jpg"));
    EXPECT_TRUE(photos[0]->autresLangues().isEmpty());
    EXPECT_EQ(photos[0]->orientationRaw(), QStringLiteral("paysage")); // absent before: NULL reads as the default
    // A default could be read even if the column were still absent. Storing a value and reading it
    // with the sqlite3 tool shows that opening the store really added the column.
    photos[0]->setAutresLangues(QByteArrayLiteral("{}"));
    conteneur->mainContext().save();

    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {chemin(), QStringLiteral("SELECT ZAUTRESLANGUES FROM ZPHOTO;")});
    ASSERT_TRUE(sqlite.waitForFinished(60000));
    EXPECT_EQ(sqlite.readAllStandardOutput().trimmed(), "{}");
}

TEST_F(AStore, refusesAFileThatIsNotItsOwnAndLeavesItUntouched)
{
    struct Cas {
        const char* nom;
        QByteArray contenu;
        ErreurDeStockage::Genre attendu;
    };
    // An SQLite file of another program.
    const QString etranger = dossier.path() + QStringLiteral("/etranger.sqlite");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(etranger).constData(), &db), SQLITE_OK);
    sqlite3_exec(
        db, "CREATE TABLE contacts (name TEXT); INSERT INTO contacts VALUES ('x');", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // The bytes are taken once the database is closed, so that the case can write an exact copy at
    // the store's path and compare it afterwards.
    QFile f(etranger);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray octetsEtrangers = f.readAll();
    f.close();

    // The text is 35 bytes repeated 200 times, 7000 in all. That is longer than the 100-byte
    // header of an SQLite file, so it is refused for what it holds and not for being too short.
    const Cas cas[] = {
        {"text file", QByteArray("these are my notes, not a database\n").repeated(200),
            ErreurDeStockage::Genre::pasUneBase},
        {"foreign database", octetsEtrangers, ErreurDeStockage::Genre::baseEtrangere},
    };
    for (const auto& c : cas) {
        QFile fichier(chemin());
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
        fichier.write(c.contenu);
        fichier.close();
        // A plain EXPECT_THROW would check only the exception's type; catching it here lets the
        // kind of refusal be compared too.
        try {
            ouvrir();
            ADD_FAILURE() << c.nom << ": opened";
        } catch (const ErreurDeStockage& e) {
            EXPECT_EQ(e.genre, c.attendu) << c.nom;
        }
        ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
        EXPECT_EQ(fichier.readAll(), c.contenu) << c.nom << ": the file was changed";
        fichier.close();
        // A refusal must leave nothing beside the file either, such as the log of a connection
        // that had begun to work on it.
        EXPECT_FALSE(QFile::exists(chemin() + QStringLiteral("-wal"))) << c.nom;
    }
}

TEST_F(AStore, announcesInsertedAndDeletedIdentifiersOfTheMainAndBackgroundContexts)
{
    auto conteneur = ouvrir();
    QList<NotificationDeSauvegarde> recues;
    // Ties the connection to this scope. Declared after recues, it is destroyed before it, so no
    // notification can reach the lambda once the list is gone.
    QObject garde;
    QObject::connect(&conteneur->sauvegardes(), &SauvegardesDuConteneur::contexteEnregistre, &garde,
        [&](const NotificationDeSauvegarde& n) {
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            EXPECT_EQ(n.conteneur, conteneur->identite());
            recues.push_back(n);
        });

    auto& principal = conteneur->mainContext();
    auto a = std::make_shared<Photo>(QStringLiteral("a.jpg"), QString(), QString());
    auto b = std::make_shared<Photo>(QStringLiteral("b.jpg"), QString(), QString());
    principal.insert(a);
    principal.insert(b);
    principal.save();
    // No event has been processed yet: a save of the main context is announced before save()
    // returns, while the background one below waits for traiterLesEvenements().
    ASSERT_EQ(recues.size(), 1);
    EXPECT_TRUE(recues[0].duContextePrincipal);
    // The outer parentheses keep the comma of the list from splitting the macro's arguments.
    // Identifiers are expected in the order of insertion.
    EXPECT_EQ(recues[0].inseres, (QList{a->persistentModelID(), b->persistentModelID()}));
    EXPECT_FALSE(a->persistentModelID().estTemporaire());

    // A background context inserts one photo and deletes another, on its own thread.
    const auto idDeB = b->identifier();
    auto travail = std::async(std::launch::async, [&] {
        auto fond = conteneur->nouveauContexte();
        auto trouvees = fond->fetch<Photo>(QSet<QUuid>{idDeB});
        EXPECT_EQ(trouvees.size(), 1);
        fond->remove(trouvees.value(0));
        auto c = std::make_shared<Photo>(QStringLiteral("c.jpg"), QString(), QString());
        fond->insert(c);
        fond->save();
        // Both identifiers are read after the save: c has its lasting one by then, and the deleted
        // copy must still carry the one it had.
        return std::pair{c->persistentModelID(), trouvees.value(0)->persistentModelID()};
    });
    const auto [idDeC, idSupprime] = travail.get();
    traiterLesEvenements();
    ASSERT_EQ(recues.size(), 2);
    EXPECT_FALSE(recues[1].duContextePrincipal);
    EXPECT_EQ(recues[1].inseres, QList{idDeC});
    EXPECT_EQ(recues[1].supprimes, QList{b->persistentModelID()});
    EXPECT_EQ(idSupprime, b->persistentModelID());
    // The main context took the background save in.
    EXPECT_TRUE(b->estSupprime());
    EXPECT_NE(principal.model(idDeC), nullptr);
    // Photos a and c remain. A count of 3 would mean that b was still listed, and 1 that c had not
    // been taken in.
    EXPECT_EQ(principal.fetch<Photo>().size(), 2);
}

// The records of a type with changes pending, each counted once: inserted, changed, or deleted
// (a record changed, then deleted, is one), not one inserted then removed, nor another type's.
TEST_F(AStore, countsTheRecordsOfATypeWithPendingChangesOnce)
{
    auto conteneur = ouvrir();
    auto& contexte = conteneur->mainContext();
    QList<std::shared_ptr<Photo>> photos;
    for (const QString& nom : {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}) {
        photos << std::make_shared<Photo>(nom, QString(), QString());
        contexte.insert(photos.back());
    }
    contexte.save();
    EXPECT_EQ(contexte.nombreEnAttente<Photo>(), 0);

    photos[0]->setTitre(QStringLiteral("changed"));
    photos[0]->setCaptionEN(QStringLiteral("changed twice"));
    photos[1]->setTitre(QStringLiteral("changed, then deleted"));
    contexte.remove(photos[1]);
    contexte.insert(std::make_shared<Photo>(QStringLiteral("new.jpg"), QString(), QString()));
    auto retiree = std::make_shared<Photo>(QStringLiteral("gone.jpg"), QString(), QString());
    contexte.insert(retiree);
    contexte.remove(retiree);
    contexte.insert(std::make_shared<Preset>());
    // The first photo counts once for its two changes, the second once for its change and
    // deletion, and new.jpg once, which makes 3. The third photo was not touched, and gone.jpg was
    // removed before it had a row.
    EXPECT_EQ(contexte.nombreEnAttente<Photo>(), 3);
    EXPECT_EQ(contexte.nombreEnAttente<Preset>(), 1);

    contexte.save();
    EXPECT_EQ(contexte.nombreEnAttente<Photo>(), 0);
    EXPECT_EQ(contexte.nombreEnAttente<Preset>(), 0);
}

TEST_F(AStore, keepsChangesPendingWhenASaveFailsAndSavesThemLater)
{
    auto conteneur = ouvrir();
    auto& contexte = conteneur->mainContext();
    auto gardee = std::make_shared<Photo>(QStringLiteral("kept.jpg"), QString(), QString());
    contexte.insert(gardee);
    contexte.save();

    // Another connection makes every write to the photos fail.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(chemin()).constData(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "CREATE TRIGGER refus BEFORE INSERT ON ZPHOTO BEGIN SELECT RAISE(ABORT, 'refused'); END;",
            nullptr, nullptr, nullptr),
        SQLITE_OK);

    // The same save carries a change to a stored photo and a new photo. The refused insert must
    // leave both pending, or the new title would be lost without a trace.
    gardee->setTitre(QStringLiteral("changed"));
    auto nouvelle = std::make_shared<Photo>(QStringLiteral("new.jpg"), QString(), QString());
    contexte.insert(nouvelle);
    EXPECT_THROW(contexte.save(), ErreurDeStockage);
    EXPECT_TRUE(contexte.hasChanges());
    // The new photo has no row after the failure, so it must not show a lasting identifier.
    EXPECT_TRUE(nouvelle->persistentModelID().estTemporaire());

    ASSERT_EQ(sqlite3_exec(db, "DROP TRIGGER refus;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    contexte.save();
    EXPECT_FALSE(contexte.hasChanges());

    auto relu = ouvrir();
    // Sorting by file name puts kept.jpg before new.jpg, which the indexes below rely on.
    const auto photos = relu->mainContext().fetch<Photo>(TriDeRecherche{QStringLiteral("fileName"), true});
    ASSERT_EQ(photos.size(), 2);
    EXPECT_EQ(photos[0]->titre(), QStringLiteral("changed"));
    EXPECT_EQ(photos[1]->fileName(), QStringLiteral("new.jpg"));
}

TEST_F(AStore, keepsLargeBytesInTheSupportFolderAndRemovesThemWhenCleared)
{
    auto conteneur = ouvrir();
    const QByteArray vignette(200 * 1024, 'J');
    auto photo = std::make_shared<Photo>(QStringLiteral("a.jpg"), QString(), QString());
    photo->setThumbnailData(vignette);
    conteneur->mainContext().insert(photo);
    conteneur->mainContext().save();

    const QString externes = dossier.path() + QStringLiteral("/.default_SUPPORT/_EXTERNAL_DATA");
    // One large value gives one file, so the bytes were written outside the database row.
    EXPECT_EQ(QDir(externes).entryList(QDir::Files).size(), 1);
    {
        // Another container has to find the file from the row alone, as it has no record in memory
        // that holds the bytes.
        auto autre = ouvrir();
        EXPECT_EQ(autre->mainContext().fetch<Photo>().value(0)->thumbnailData(), vignette);
    }
    // Clearing the value changes only the record; the file is expected to go with the save that
    // follows. Without that, the folder would keep bytes that no row refers to.
    photo->setThumbnailData(std::nullopt);
    conteneur->mainContext().save();
    EXPECT_TRUE(QDir(externes).entryList(QDir::Files).isEmpty());
}

TEST_F(AStore, fetchesByIdentifiersBeyondOneStatementsWorthOfParameters)
{
    auto conteneur = ouvrir();
    QSet<QUuid> voulues;
    // Every second photo is wanted, so 600 identifiers are asked for out of 1200 rows. The other
    // 600 show that the lookup filters, and the exact count shows that no photo is lost where the
    // list is cut into several statements.
    for (int i = 0; i < 1200; ++i) {
        auto photo = std::make_shared<Photo>(QString::number(i), QString(), QString());
        conteneur->mainContext().insert(photo);
        if (i % 2 == 0)
            voulues.insert(photo->identifier());
    }
    conteneur->mainContext().save();
    auto relu = ouvrir();
    const auto trouvees = relu->mainContext().fetch<Photo>(voulues);
    EXPECT_EQ(trouvees.size(), 600);
    for (const auto& p : trouvees)
        EXPECT_TRUE(voulues.contains(p->identifier()));
}

TEST_F(AStore, keepsPresetAndExportProfileRowsWithTheirDefaults)
{
    {
        auto conteneur = ouvrir();
        conteneur->mainContext().insert(std::make_shared<Preset>());
        conteneur->mainContext().insert(std::make_shared<ExportProfile>());
        // A photo made from three null strings checks that empty text does not prevent a save,
        // here shared with records of two other types.
        conteneur->mainContext().insert(std::make_shared<Photo>(QString(), QString(), QString()));
        conteneur->mainContext().save();
    }
    auto conteneur = ouvrir();
    const auto presets = conteneur->mainContext().fetch<Preset>();
    const auto profils = conteneur->mainContext().fetch<ExportProfile>();
    ASSERT_EQ(presets.size(), 1);
    ASSERT_EQ(profils.size(), 1);
    // These literals repeat the defaults of the record types, after a round trip through the file.
    // A default changed in Preset or ExportProfile has to be changed here too.
    EXPECT_EQ(presets[0]->licenseTypeRaw(), QStringLiteral("rf"));
    EXPECT_FALSE(presets[0]->lastUsedAt().has_value());
    EXPECT_EQ(presets[0]->useCount(), 0);
    EXPECT_EQ(profils[0]->tagSeparator(), QStringLiteral("; "));
    EXPECT_EQ(profils[0]->dateFormat(), QStringLiteral("yyyy-MM-dd"));
    EXPECT_TRUE(profils[0]->includesBOM());
    EXPECT_EQ(profils[0]->booleanTrue(), QStringLiteral("Yes"));
}

TEST(AStoreInMemory, sharesItsRowsWithBackgroundContexts)
{
    auto conteneur = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::memoire());
    auto photo = std::make_shared<Photo>(QStringLiteral("m.jpg"), QString(), QString());
    conteneur->mainContext().insert(photo);
    conteneur->mainContext().save();
    // An ordinary SQLite :memory: database belongs to one connection. A count of 1 from a context
    // on another thread therefore requires the container to give all its contexts the same store.
    auto compte = std::async(std::launch::async, [&] { return conteneur->nouveauContexte()->fetch<Photo>().size(); });
    EXPECT_EQ(compte.get(), 1);
}

TEST(AStoreInMemory, takesSavesFromTwoThreadsAtOnceAndLeavesNoFileBehind)
{
    const auto fichiersTemporaires
        = [] { return QDir(QDir::tempPath()).entryList({QStringLiteral("pictavo-memoire-*")}); };
    {
        auto conteneur = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::memoire());
        auto ecrire = [](ModelContext& contexte, const QString& nom) {
            // Each insert is committed on its own and followed by a fetch, so the two threads keep
            // crossing each other's reads and writes. Two threads of 100 saves give the 200 photos
            // expected at the end.
            for (int i = 0; i < 100; ++i) {
                contexte.insert(std::make_shared<Photo>(nom, QString(), QString()));
                contexte.save();
                (void)contexte.fetch<Photo>();
            }
        };
        // Two background contexts: the main one gives up on a lock after a quarter second, which a
        // slow machine can reach while the other thread commits.
        auto premier
            = std::async(std::launch::async, [&] { ecrire(*conteneur->nouveauContexte(), QStringLiteral("premier")); });
        auto second
            = std::async(std::launch::async, [&] { ecrire(*conteneur->nouveauContexte(), QStringLiteral("second")); });
        // get() rethrows what the task threw, so a save refused because of a lock shows up here
        // and not as a missing row later.
        EXPECT_NO_THROW(premier.get());
        EXPECT_NO_THROW(second.get());
        EXPECT_EQ(conteneur->mainContext().fetch<Photo>().size(), 200);
    }
    // Checked after the block, since the container has to be destroyed before its temporary files
    // can be expected to be gone.
    EXPECT_TRUE(fichiersTemporaires().isEmpty());
}

TEST_F(AStore, mergesABackgroundSaveIntoARecordWholeBeforeTellingItsObservers)
{
    auto conteneur = ouvrir();
    auto photo = std::make_shared<Photo>(QStringLiteral("a.jpg"), QString(), QString());
    photo->setCaptionEN(QStringLiteral("old caption"));
    photo->setTitre(QStringLiteral("old title"));
    conteneur->mainContext().insert(photo);
    conteneur->mainContext().save();

    // What an observer of both fields sees each time it is told, re-armed every time.
    QStringList vus;
    // A std::function, because the lambda has to call itself by name, which a lambda held in an
    // auto variable cannot do.
    std::function<void()> observer = [&] {
        // The first lambda only reads: reading the two fields is what subscribes to them. The
        // second is told of one change, then calls observer() to subscribe again.
        suivreLesChangements(
            [&] {
                (void)photo->captionEN();
                (void)photo->titre();
            },
            [&] {
                vus.push_back(photo->captionEN() + QStringLiteral(" / ") + photo->titre());
                observer();
            });
    };
    observer();

    modifierEnFond(*conteneur, photo->identifier(), [](Photo& copie) {
        copie.setCaptionEN(QStringLiteral("new caption"));
        copie.setTitre(QStringLiteral("new title"));
    });
    traiterLesEvenements();
    // Exactly one entry, with both new values. If the fields were announced one by one as they
    // were merged, the list would begin with a mixed state such as "new caption / old title".
    EXPECT_EQ(vus, QStringList{QStringLiteral("new caption / new title")});
}

TEST_F(AStore, keepsAPendingChangeOfTheMainContextOverABackgroundSaveOfTheSamePhoto)
{
    auto conteneur = ouvrir();
    auto photo = std::make_shared<Photo>(QStringLiteral("a.jpg"), QString(), QString());
    conteneur->mainContext().insert(photo);
    conteneur->mainContext().save();
    // Left unsaved on purpose, so the background save meets a record with one pending field. The
    // merge goes field by field: the title is held back and the caption taken in.
    photo->setTitre(QStringLiteral("from the window"));

    modifierEnFond(*conteneur, photo->identifier(), [](Photo& copie) {
        copie.setTitre(QStringLiteral("from the background"));
        copie.setCaptionEN(QStringLiteral("from the background"));
    });
    traiterLesEvenements();
    EXPECT_EQ(photo->titre(), QStringLiteral("from the window"));
    EXPECT_EQ(photo->captionEN(), QStringLiteral("from the background"));
    // The merge must not count the held title as saved; if it did, the save below would have
    // nothing to write and the background title would stay in the file.
    ASSERT_TRUE(conteneur->mainContext().hasChanges());

    // This save has to write the pending title over the background one without putting back the
    // empty caption the photo had before the merge.
    conteneur->mainContext().save();
    const auto relue = ouvrir()->mainContext().fetch<Photo>().value(0);
    EXPECT_EQ(relue->titre(), QStringLiteral("from the window"));
    EXPECT_EQ(relue->captionEN(), QStringLiteral("from the background"));
}

TEST_F(AStore, takesInForEachPhotoOfABackgroundSaveTheFieldsItChangedThere)
{
    auto conteneur = ouvrir();
    QList<std::shared_ptr<Photo>> photos;
    for (const QString& nom : {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}) {
        auto photo = std::make_shared<Photo>(nom, QString(), QString());
        photo->setTitre(QStringLiteral("title of ") + nom);
        photo->setCaptionEN(QStringLiteral("caption of ") + nom);
        conteneur->mainContext().insert(photo);
        photos.push_back(photo);
    }
    conteneur->mainContext().save();

    // One save, another set of fields for each photo, of other kinds and far apart in the record.
    const QSet<QUuid> identifiants{photos[0]->identifier(), photos[1]->identifier()};
    std::async(std::launch::async, [&] {
        auto fond = conteneur->nouveauContexte();
        const auto copies = fond->fetch<Photo>(identifiants);
        for (const auto& copie : copies) {
            // A set has no order, so each copy is recognised by its file name and not by its
            // position in the result.
            if (copie->fileName() == QStringLiteral("a.jpg")) {
                copie->setTitre(QStringLiteral("new title of a"));
            } else {
                copie->setFileSize(4096);
                copie->setCaptionEN(QStringLiteral("new caption of b"));
                copie->setStatus(PhotoStatus::exporte);
            }
        }
        fond->save();
    }).get();
    traiterLesEvenements();

    EXPECT_EQ(photos[0]->titre(), QStringLiteral("new title of a"));
    EXPECT_EQ(photos[0]->captionEN(), QStringLiteral("caption of a.jpg"));
    // The status of a.jpg was set nowhere, so it must keep the value of a new photo. Finding
    // exporte here would mean that the fields changed on b.jpg had been applied to every photo of
    // the save.
    EXPECT_EQ(photos[0]->status(), PhotoStatus::aTraiter);
    EXPECT_EQ(photos[1]->titre(), QStringLiteral("title of b.jpg"));
    EXPECT_EQ(photos[1]->captionEN(), QStringLiteral("new caption of b"));
    EXPECT_EQ(photos[1]->status(), PhotoStatus::exporte);
    EXPECT_EQ(photos[1]->fileSize(), 4096);
    EXPECT_EQ(photos[2]->titre(), QStringLiteral("title of c.jpg"));
    // Taking in saved values is not an edit. If it were recorded as one, the next save of the main
    // context would write the same values again.
    EXPECT_FALSE(conteneur->mainContext().hasChanges());
}

TEST_F(AStore, givesBackTheTemporaryRowNumbersWhenASaveFailsOnItsSecondStatement)
{
    auto conteneur = ouvrir();
    auto& contexte = conteneur->mainContext();
    auto premiere = std::make_shared<Photo>(QStringLiteral("first.jpg"), QString(), QString());
    auto seconde = std::make_shared<Photo>(QStringLiteral("second.jpg"), QString(), QString());
    contexte.insert(premiere);
    contexte.insert(seconde);
    // Kept to compare after the failure. These are temporary identifiers, as neither photo has a
    // row yet.
    const auto idsAvant = QList{premiere->persistentModelID(), seconde->persistentModelID()};
    {
        MagasinDeTest base(chemin());
        // The condition lets first.jpg through and refuses second.jpg, so the save fails when one
        // insert has already succeeded. Rolling back removes that row, and the first photo must
        // then lose the row number it was given.
        base.executer("CREATE TRIGGER refus BEFORE INSERT ON ZPHOTO WHEN NEW.ZFILENAME = 'second.jpg'"
                      " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    }
    EXPECT_THROW(contexte.save(), ErreurDeStockage);
    EXPECT_EQ((QList{premiere->persistentModelID(), seconde->persistentModelID()}), idsAvant);
    // The lookup by identifier has to follow as well: the record must still be found under its
    // temporary number.
    EXPECT_EQ(contexte.model(idsAvant[0]), premiere);
    // Both photos are still counted although the file holds neither, because a fetch includes the
    // context's pending inserts.
    EXPECT_EQ(contexte.fetch<Photo>().size(), 2);

    MagasinDeTest(chemin()).executer("DROP TRIGGER refus;");
    contexte.save();
    EXPECT_FALSE(premiere->persistentModelID().estTemporaire());
    // Once saved, the record is found under its lasting identifier, and it is the same object as
    // before.
    EXPECT_EQ(contexte.model(premiere->persistentModelID()), premiere);
    EXPECT_EQ(ouvrir()->mainContext().fetch<Photo>().size(), 2);
}

TEST_F(AStore, setsOneDurabilityModeOnEveryConnectionAndWaitsLongerOffTheMainThread)
{
    auto conteneur = ouvrir();
    auto memoire = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::memoire());
    const auto fond = conteneur->nouveauContexte();
    // The cases hold references, so the two containers and the background context must outlive
    // this array.
    const struct {
        const char* nom;
        ModelContext& contexte;
        const char* attente;
    } cas[] = {
        {"main", conteneur->mainContext(), "250"},
        {"background", *fond, "5000"},
        {"main in memory", memoire->mainContext(), "250"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(c.contexte.reglage(QStringLiteral("synchronous")).valeurOu({}), QStringLiteral("1"))
            << c.nom; // NORMAL
        // SQLite cannot use write-ahead logging on a :memory: database, so this check also
        // requires the in-memory container to be backed by a file.
        EXPECT_EQ(c.contexte.reglage(QStringLiteral("journal_mode")).valeurOu({}), QStringLiteral("wal")) << c.nom;
        // Milliseconds: a main context gives up on a lock after a quarter of a second, a
        // background one after five seconds.
        EXPECT_EQ(c.contexte.reglage(QStringLiteral("busy_timeout")).valeurOu({}), QLatin1String(c.attente)) << c.nom;
    }
    EXPECT_FALSE(fond->reglage(QStringLiteral("synchronous = OFF")).aUneValeur());
}

TEST_F(AStore, letsABackgroundSaveWaitOutAWriterThatTheMainContextWouldNot)
{
    auto conteneur = ouvrir();
    // The writer holds the store until the main context's save has been tried, however long that
    // takes, then a second more: the background save, started meanwhile, waits it out.
    std::promise<void> tenu;
    std::promise<void> essaye;
    // The future is moved into the lambda and the rest is captured by reference, so the thread
    // must be joined before the test's variables go out of scope.
    std::thread ecrivain([&, fin = essaye.get_future()] {
        MagasinDeTest base(chemin());
        // BEGIN IMMEDIATE takes the write lock at once, without writing anything; a plain BEGIN
        // would wait for the first write to do so.
        base.executer("BEGIN IMMEDIATE");
        tenu.set_value();
        fin.wait();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        base.executer("ROLLBACK");
    });
    // Without this wait the main context could save before the lock is taken, and the failure
    // expected below would not occur.
    tenu.get_future().wait();
    conteneur->mainContext().insert(std::make_shared<Photo>(QStringLiteral("main.jpg"), QString(), QString()));
    try {
        conteneur->mainContext().save();
        ADD_FAILURE() << "the main context waited the writer out";
    } catch (const ErreurDeStockage& e) {
        // The low byte is the primary result code. SQLite's extended codes add detail above it:
        // SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, which is SQLITE_BUSY.
        EXPECT_EQ(e.codeSQLite & 0xff, SQLITE_BUSY) << e.message.toStdString();
    }
    // Placed after the try block so that it is reached whether the save failed or went through;
    // the writer would otherwise wait for ever and join() with it.
    essaye.set_value();
    // Starts while the lock is held for its last second: longer than the 250 ms of the main
    // context, well within the 5 seconds of a background one.
    auto fond = std::async(std::launch::async, [&] {
        auto contexte = conteneur->nouveauContexte();
        contexte->insert(std::make_shared<Photo>(QStringLiteral("fond.jpg"), QString(), QString()));
        contexte->save();
    });
    EXPECT_NO_THROW(fond.get());
    ecrivain.join();
    traiterLesEvenements();
    EXPECT_EQ(conteneur->mainContext().fetch<Photo>().size(), 2); // the failed insert is still pending
}

TEST_F(AStore, refusesABackgroundEditOfAPhotoDeletedMeanwhileAndGivesItsRowToNoOtherPhoto)
{
    auto conteneur = ouvrir();
    auto p = std::make_shared<Photo>(QStringLiteral("p.jpg"), QString(), QString());
    p->setTitre(QStringLiteral("P"));
    conteneur->mainContext().insert(p);
    conteneur->mainContext().save();
    const qint64 ligneDeP = p->persistentModelID().ligne;
    const QUuid idDeP = p->identifier();

    // A background actor holds its copy of P while the main context deletes P, then edits the
    // copy, inserts Q and saves.
    std::promise<void> lue, supprimee;
    // Filled in by the thread and read only after join(), so it needs no lock.
    struct {
        std::optional<ErreurDeStockage::Genre> refus;
        bool copieDetachee = false;
        qint64 ligneDeQ = 0;
    } fond;
    std::thread acteur([&] {
        auto contexte = conteneur->nouveauContexte();
        auto copie = contexte->fetch<Photo>(QSet<QUuid>{idDeP}).value(0);
        // The two promises fix the order: the copy is read first, then the main context deletes P
        // and saves, and only then is the copy edited.
        lue.set_value();
        supprimee.get_future().wait();
        copie->setTitre(QStringLiteral("stale"));
        auto q = std::make_shared<Photo>(QStringLiteral("q.jpg"), QString(), QString());
        q->setTitre(QStringLiteral("Q"));
        contexte->insert(q);
        // Caught inside the thread, since an exception that leaves a std::thread's function ends
        // the whole program. The kind is kept for the checks after join().
        try {
            contexte->save();
        } catch (const ErreurDeStockage& erreur) {
            fond.refus = erreur.genre;
        }
        // Read between the two saves: the refusal itself must have detached the copy, otherwise
        // the next save would fail on it again.
        fond.copieDetachee = copie->modelContext() == nullptr;
        // The edit is dropped with the photo; the rest saves at the next try.
        contexte->save();
        fond.ligneDeQ = q->persistentModelID().ligne;
    });
    lue.get_future().wait();
    conteneur->mainContext().remove(p);
    conteneur->mainContext().save();
    supprimee.set_value();
    acteur.join();

    EXPECT_EQ(fond.refus, ErreurDeStockage::Genre::disparu);
    EXPECT_TRUE(fond.copieDetachee);
    // P held the only row. SQLite's default choice is the highest row number plus one, so with the
    // table empty again Q would get P's number, and an identifier still kept for P would lead to
    // Q.
    EXPECT_NE(fond.ligneDeQ, ligneDeP);
    const auto relues = ouvrir()->mainContext().fetch<Photo>();
    ASSERT_EQ(relues.size(), 1);
    EXPECT_EQ(relues[0]->fileName(), QStringLiteral("q.jpg"));
    EXPECT_EQ(relues[0]->titre(), QStringLiteral("Q"));
}

TEST_F(AStore, neverGivesARowNumberTwiceEvenInAStoreMadeBeforeItCountedThem)
{
    {
        auto conteneur = ouvrir();
        for (const char* nom : {"a.jpg", "b.jpg", "c.jpg"})
            conteneur->mainContext().insert(std::make_shared<Photo>(QString::fromUtf8(nom), QString(), QString()));
        conteneur->mainContext().save();
    }
    // Without this table the store looks like one made before row numbers were counted, and the
    // next opening has to work out where to start.
    MagasinDeTest(chemin()).executer("DROP TABLE IF EXISTS Z_PRIMARYKEY;");
    MagasinDeTest avant(chemin());
    // Joins each row number to its file name, for instance 1a.jpg,2b.jpg,3c.jpg for rows 1 to 3,
    // so one comparison shows whether opening the store renumbered or lost a row.
    const QString lignesAvant = avant.valeur("SELECT group_concat(Z_PK || ZFILENAME) FROM ZPHOTO");

    auto conteneur = ouvrir();
    auto& contexte = conteneur->mainContext();
    EXPECT_EQ(avant.valeur("SELECT group_concat(Z_PK || ZFILENAME) FROM ZPHOTO"), lignesAvant);
    auto photos = contexte.fetch<Photo>();
    ASSERT_EQ(photos.size(), 3);
    // The highest row is the one to delete, as its number is the one SQLite would hand out again.
    // With rows 1, 2 and 3, removing 3 and inserting would give 3 once more; the new photo must
    // get at least 4.
    qint64 plusHaute = 0;
    for (const auto& photo : photos)
        plusHaute = std::max(plusHaute, photo->persistentModelID().ligne);
    for (const auto& photo : photos)
        if (photo->persistentModelID().ligne == plusHaute)
            contexte.remove(photo);
    // Saved on its own, so the row is really gone from the table before the next photo asks for a
    // number.
    contexte.save();
    auto nouvelle = std::make_shared<Photo>(QStringLiteral("d.jpg"), QString(), QString());
    contexte.insert(nouvelle);
    contexte.save();
    EXPECT_GT(nouvelle->persistentModelID().ligne, plusHaute);
}

// A background save hands the records it inserted, read before its commit, to the main context,
// which takes them in as they are; a row the main thread took out before the save came is not
// brought back by them.
TEST_F(AStore, handsTheRecordsABackgroundSaveInsertedToTheMainContextUnlessTheirRowsMayBeGone)
{
    auto conteneur = ouvrir();
    auto& principal = conteneur->mainContext();
    QList<NotificationDeSauvegarde> recues;
    QObject garde;
    QObject::connect(&conteneur->sauvegardes(), &SauvegardesDuConteneur::contexteEnregistre, &garde,
        [&](const NotificationDeSauvegarde& n) { recues.push_back(n); });
    // Inserts photos (by name, with a title) on a background context of its own thread; the save
    // waits in the main thread's queue.
    const auto insererEnFond = [&](const QStringList& noms) {
        // When get() returns, the rows are committed but the main context has not been told. The
        // cases further down act in that gap.
        std::async(std::launch::async, [&] {
            auto fond = conteneur->nouveauContexte();
            for (const QString& nom : noms) {
                auto photo = std::make_shared<Photo>(nom, QString(), QString());
                photo->setTitre(QStringLiteral("titre de ") + nom);
                fond->insert(photo);
            }
            // Adds a record of another type to each save, so the tests must pick out the photos
            // with photosDe before reading them as such.
            fond->insert(std::make_shared<Preset>());
            fond->save();
        }).get();
    };
    const auto nomsDe = [](const QList<std::shared_ptr<ModelRecord>>& records) {
        QStringList noms;
        // The cast is unchecked, so the list must hold photos only. The names are then sorted so
        // that the comparisons do not depend on the order of the records.
        for (const auto& record : records)
            noms.push_back(std::static_pointer_cast<Photo>(record)->fileName());
        noms.sort();
        return noms;
    };
    const auto photosDe = [](const NotificationDeSauvegarde& n) {
        QList<PersistentIdentifier> ids;
        // Types are compared by the address of their description, which is the same object at each
        // call of Photo::entite().
        for (const auto& id : n.inseres)
            if (id.type == &Photo::entite())
                ids.push_back(id);
        return ids;
    };

    insererEnFond({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
    traiterLesEvenements();
    ASSERT_EQ(recues.size(), 1);
    ASSERT_NE(recues[0].lus, nullptr);
    EXPECT_EQ(recues[0].lus->size(), 3); // the preset too
    const auto prises = principal.models(photosDe(recues[0]), recues[0]);
    EXPECT_EQ(nomsDe(prises), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
    for (const auto& record : prises) {
        // The very records the save read, now the main context's.
        EXPECT_TRUE(recues[0].lus->contains(record));
        EXPECT_EQ(record->modelContext(), &principal);
        EXPECT_EQ(principal.model(record->persistentModelID()), record);
        EXPECT_EQ(std::static_pointer_cast<Photo>(record)->titre(),
            QStringLiteral("titre de ") + std::static_pointer_cast<Photo>(record)->fileName());
    }
    // Taken in once.
    EXPECT_EQ(principal.models(photosDe(recues[0]), recues[0]), prises);

    // The main context's own save reads nothing for itself and comes later in the order.
    principal.insert(std::make_shared<Photo>(QStringLiteral("m.jpg"), QString(), QString()));
    principal.save();
    ASSERT_EQ(recues.size(), 2);
    EXPECT_EQ(recues[1].lus, nullptr);
    EXPECT_GT(recues[1].validation, recues[0].validation);

    // The main thread deletes a photo of a save still on its way, or the store is changed behind
    // the contexts' backs: the rows are read again, and the gone ones stay out.
    struct Cas {
        const char* quoi;
        std::function<void()> entreTemps;
    };
    const std::vector<Cas> cas{
        {"the main context deletes c.jpg",
            [&] {
                // This fetch reads the store, so it finds c.jpg although the announcement of its
                // insertion is still waiting in the queue.
                for (const auto& photo : principal.fetch<Photo>())
                    if (photo->fileName() == QLatin1String("c.jpg"))
                        principal.remove(photo);
                principal.save();
            }},
        {"c.jpg is deleted behind the contexts' backs",
            [&] {
                // A delete made by another connection passes through no context, so nothing would
                // announce it. toutInvalider() tells the container that rows it knows of may be
                // gone.
                MagasinDeTest(chemin()).executer("DELETE FROM ZPHOTO WHERE ZFILENAME = 'c.jpg'");
                conteneur->toutInvalider();
            }},
    };
    for (const auto& [quoi, entreTemps] : cas) {
        SCOPED_TRACE(quoi);
        // Also drops the announcement of the clean-up save that ended the previous case, so the
        // indexes below start from zero.
        recues.clear();
        insererEnFond({QStringLiteral("c.jpg"), QStringLiteral("d.jpg")});
        entreTemps();
        traiterLesEvenements();
        // What entreTemps() did is announced at once and comes first, although it happened later;
        // the background save leaves the queue afterwards and is recues[1].
        ASSERT_EQ(recues.size(), 2);
        ASSERT_NE(recues[1].lus, nullptr);
        // The records handed over were read when c.jpg still existed. Taking them in unchecked
        // would bring back a photo that has no row.
        EXPECT_EQ(nomsDe(principal.models(photosDe(recues[1]), recues[1])), QStringList{QStringLiteral("d.jpg")});
        // Removes d.jpg so that the next case, which inserts the same two names, finds only its
        // own.
        for (const auto& photo : principal.fetch<Photo>())
            if (photo->fileName() == QLatin1String("d.jpg"))
                principal.remove(photo);
        principal.save();
    }
}

// A context of the container's own thread, other than the main one, has its save delivered at
// once: an observer told of it saves in turn, and both saves come through.
TEST_F(AStore, letsAnObserverSaveWhileASaveOfAnotherContextOfTheSameThreadIsDelivered)
{
    auto conteneur = ouvrir();
    auto& principal = conteneur->mainContext();
    QList<bool> recues; // duContextePrincipal of each save told
    QObject garde;
    QObject::connect(&conteneur->sauvegardes(), &SauvegardesDuConteneur::contexteEnregistre, &garde,
        [&](const NotificationDeSauvegarde& n) {
            recues.push_back(n.duContextePrincipal);
            // The save made below calls this same observer again. Returning for the main context
            // stops it there; without that each save would set off another.
            if (n.duContextePrincipal)
                return;
            principal.insert(std::make_shared<Photo>(QStringLiteral("b.jpg"), QString(), QString()));
            principal.save();
        });
    auto voisin = conteneur->nouveauContexte();
    voisin->insert(std::make_shared<Photo>(QStringLiteral("a.jpg"), QString(), QString()));
    voisin->save();
    // Each entry is added before the nested save, so the neighbour's comes first. Both are there
    // when save() returns, without an event being processed.
    EXPECT_EQ(recues, (QList<bool>{false, true}));
    EXPECT_EQ(principal.fetch<Photo>().size(), 2);
}

// The main context's commits leave the write-ahead log to a worker: while the context stays open,
// the rows written past the log's threshold still reach the store file, and nothing is lost.
TEST_F(AStore, movesTheMainContextsLogIntoTheFileWhileItStaysOpen)
{
    auto conteneur = ouvrir();
    ModelContext& contexte = conteneur->mainContext();
    const qint64 avant = QFileInfo(chemin()).size();
    // About 3,000 pages of 4 KiB, in saves of 100 photos: three times the log's threshold.
    const QString legende(3000, QLatin1Char('x'));
    // 4000 photos with a caption of 3000 characters make about 12 MB of text, comfortably more
    // than the 8 MiB of growth awaited below.
    for (int lot = 0; lot < 40; ++lot) {
        for (int i = 0; i < 100; ++i) {
            auto photo = std::make_shared<Photo>(QStringLiteral("p%1.jpg").arg(lot * 100 + i),
                QStringLiteral("/p/%1.jpg").arg(lot * 100 + i), QStringLiteral("jpg"));
            photo->setCaptionEN(legende);
            contexte.insert(photo);
        }
        contexte.save();
    }
    // The worker copies the log in its own time, so the size is polled for up to 20 seconds while
    // events go on being processed. It must be checked before the container closes: closing the
    // last connection makes SQLite move the log into the file anyway, which would hide a worker
    // that did nothing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(chemin()).size() > avant + 8 * 1024 * 1024; }, 20000))
        << "the store file stayed at " << QFileInfo(chemin()).size() << " bytes";
    // Closes the store, after which the contexte reference is no longer valid. The count that
    // follows comes from a new container and must include the rows of all 40 saves.
    conteneur.reset();
    auto relu = ouvrir();
    EXPECT_EQ(relu->mainContext().fetchCount<Photo>(), 4000);
}
