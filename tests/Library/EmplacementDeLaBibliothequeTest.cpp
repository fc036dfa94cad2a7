// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Ouverture/EmplacementDeLaBibliotheque.h"

#include "support/MagasinDeTest.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

// Checks where `emplacementDeLaBibliotheque` places the library, and what it moves to get there.
// An older store at the root of the data folder is moved into `Pictavo/` with its companions,
// unless a store is already there, the file isn't recognised as ours, or it can't be checked or
// checkpointed at that moment. The call both returns the path to open and does the move, so the
// tests prepare the files first and then compare the two places. Real SQLite connections are kept
// open where a log or a lock is needed.
class ADataFolder : public ::testing::Test {
protected:
    QTemporaryDir dossier;

    QString support(const QString& nom = {}) const { return nom.isEmpty() ? dossier.path() : dossier.filePath(nom); }
    QString application(const QString& nom) const { return dossier.filePath(QStringLiteral("Pictavo/") + nom); }
    QString ancien() const { return support(QStringLiteral("default.store")); }
    QString nouveau() const { return application(QStringLiteral("default.store")); }
    // A relative path, so the same name can be tried below the old place with `support` and below
    // the new one with `application`.
    QString vignette() const { return QStringLiteral("Vignettes Pictavo/3F2504E0-4F89-11D3-9A0C-0305E82C3301.jpg"); }
};

TEST_F(ADataFolder, movesAnOlderStoreWithItsLogSupportFolderAndThumbnailsIntoTheApplicationFolder)
{
    // Another program still has the store open, so its log and shared-memory index stay on disk;
    // its last photos are only in the log.
    MagasinDeTest autreProgramme(ancien());
    // This has to come before the tables and photos are written, so that those writes stay in the
    // log.
    autreProgramme.passerEnJournalSansPointDeControle();
    autreProgramme.creerLesTables(true);
    autreProgramme.ajouterDesPhotos(3);
    // Without a filled log, the checks after the move would pass and prove nothing about the
    // checkpoint.
    ASSERT_GT(QFileInfo(ancien() + QStringLiteral("-wal")).size(), 0);
    ecrireLeFichier(support(QStringLiteral(".default_SUPPORT/_EXTERNAL_DATA/A1")), "donnees externes");
    ecrireLeFichier(support(vignette()), "jpeg");

    EXPECT_EQ(emplacementDeLaBibliotheque(support()), nouveau());

    for (const char* nom :
        {"default.store", "default.store-wal", "default.store-shm", ".default_SUPPORT", "Vignettes Pictavo"}) {
        // Each item must be gone from the old place and present in the new one, which tells a move
        // from a copy.
        EXPECT_FALSE(existeIci(support(QLatin1String(nom)))) << nom << " left behind";
        EXPECT_TRUE(existeIci(application(QLatin1String(nom)))) << nom << " not moved";
    }
    EXPECT_EQ(lireLeFichier(application(QStringLiteral(".default_SUPPORT/_EXTERNAL_DATA/A1"))), "donnees externes");
    EXPECT_EQ(lireLeFichier(application(vignette())), "jpeg");

    // The log was checkpointed and emptied before the move: the store file alone holds every photo.
    EXPECT_EQ(QFileInfo(application(QStringLiteral("default.store-wal"))).size(), 0);
    // The copy gets a name of its own and no `-wal` file beside it, so SQLite can read only what
    // the store file itself contains. Finding all three photos shows that none was still in the
    // log.
    const QString seul = support(QStringLiteral("seul.store"));
    ASSERT_TRUE(QFile::copy(nouveau(), seul));
    EXPECT_EQ(MagasinDeTest(seul).valeur("SELECT count(*) FROM ZPHOTO"), QStringLiteral("3"));
}

TEST_F(ADataFolder, neverMovesAnOlderStoreOnceTheApplicationFolderHasOne)
{
    {
        // The inner block closes the connection before the bytes are read, so closing it can't
        // change the file between the two readings.
        MagasinDeTest ancienMagasin(ancien());
        ancienMagasin.creerLesTables(false);
    }
    const QByteArray octets = lireLeFichier(ancien());
    ecrireLeFichier(support(vignette()), "ancienne");
    // This is plain text and not a database: a file being present at the new place is enough to
    // stop the move.
    ecrireLeFichier(nouveau(), "le magasin actuel");

    EXPECT_EQ(emplacementDeLaBibliotheque(support()), nouveau());

    EXPECT_EQ(lireLeFichier(ancien()), octets);
    EXPECT_EQ(lireLeFichier(support(vignette())), "ancienne");
    EXPECT_EQ(lireLeFichier(nouveau()), "le magasin actuel");
}

TEST_F(ADataFolder, leavesACompanionWhereItIsWhenTheApplicationFolderAlreadyHasOne)
{
    {
        MagasinDeTest ancienMagasin(ancien());
        ancienMagasin.creerLesTables(true);
    }
    // The thumbnail folder exists in both places while the support folder exists only in the old
    // one. The conflict must hold back the first without stopping the second or the store.
    ecrireLeFichier(support(vignette()), "ancienne");
    ecrireLeFichier(application(vignette()), "actuelle");
    ecrireLeFichier(support(QStringLiteral(".default_SUPPORT/A1")), "donnees");

    EXPECT_EQ(emplacementDeLaBibliotheque(support()), nouveau());

    EXPECT_EQ(lireLeFichier(support(vignette())), "ancienne");
    EXPECT_EQ(lireLeFichier(application(vignette())), "actuelle");
    EXPECT_EQ(lireLeFichier(application(QStringLiteral(".default_SUPPORT/A1"))), "donnees");
    EXPECT_FALSE(existeIci(ancien()));
}

TEST(AnOlderFile, thatIsNotOurStoreIsLeftUntouchedAndAFreshStoreGoesIntoTheApplicationFolder)
{
    // Each entry creates a file that has the store's name but must not be taken for it. The empty
    // one matters because SQLite opens a file of zero bytes as a valid database without tables, so
    // a successful opening proves nothing. The text is 10 bytes repeated 300 times, 3000 in all,
    // well past the 100 bytes of an SQLite header.
    const struct {
        const char* cas;
        std::function<void(const QString&)> creer;
    } fichiers[] = {
        {"a store with two of the three tables",
            [](const QString& chemin) {
                MagasinDeTest base(chemin);
                base.executer("CREATE TABLE ZPHOTO (Z_PK INTEGER PRIMARY KEY)");
                base.executer("CREATE TABLE ZPRESET (Z_PK INTEGER PRIMARY KEY)");
            }},
        {"another program's database",
            [](const QString& chemin) {
                MagasinDeTest base(chemin);
                base.executer("CREATE TABLE notes (texte TEXT)");
                base.executer("INSERT INTO notes VALUES ('courses')");
            }},
        {"an empty file", [](const QString& chemin) { ecrireLeFichier(chemin, {}); }},
        {"a text file",
            [](const QString& chemin) { ecrireLeFichier(chemin, QByteArray("mes notes\n").repeated(300)); }},
    };
    for (const auto& fichier : fichiers) {
        SCOPED_TRACE(fichier.cas);
        QTemporaryDir dossier;
        const QString ancien = dossier.filePath(QStringLiteral("default.store"));
        const QString vignettes = dossier.filePath(QStringLiteral("Vignettes Pictavo/A.jpg"));
        fichier.creer(ancien);
        ecrireLeFichier(vignettes, "jpeg");
        const QByteArray octets = lireLeFichier(ancien);

        // The new path is returned even though nothing was moved there, which leaves the caller to
        // create a fresh store.
        EXPECT_EQ(
            emplacementDeLaBibliotheque(dossier.path()), dossier.filePath(QStringLiteral("Pictavo/default.store")));

        EXPECT_EQ(lireLeFichier(ancien), octets);
        EXPECT_EQ(lireLeFichier(vignettes), "jpeg");
        // The call has only named the place. No store exists there yet, and the thumbnails were
        // not moved without their store.
        EXPECT_FALSE(existeIci(dossier.filePath(QStringLiteral("Pictavo/default.store"))));
        EXPECT_FALSE(existeIci(dossier.filePath(QStringLiteral("Pictavo/Vignettes Pictavo"))));
    }
}

TEST(AnOlderStore, thatCannotBeCheckedOrCheckpointedNowIsOpenedWhereItIsAndNothingIsCreatedBesideIt)
{
    // Each case returns the connection that holds the store until the end of the case.
    const struct {
        const char* cas;
        std::function<std::unique_ptr<MagasinDeTest>(const QString&)> verrouiller;
    } verrous[] = {
        {"another connection holds an exclusive lock on it",
            [](const QString& chemin) {
                auto autre = std::make_unique<MagasinDeTest>(chemin);
                autre->creerLesTables(true);
                autre->ajouterDesPhotos(2);
                // The transaction stays open as long as the connection. It keeps other connections
                // from writing and, outside write-ahead logging, from reading as well.
                autre->executer("BEGIN EXCLUSIVE");
                return autre;
            }},
        {"a reader still needs the pages of its log",
            [](const QString& chemin) {
                auto autre = std::make_unique<MagasinDeTest>(chemin);
                autre->passerEnJournalSansPointDeControle();
                autre->creerLesTables(true);
                autre->ajouterDesPhotos(2);
                // A plain BEGIN takes no lock. The SELECT after it starts the read and fixes its
                // snapshot, and as long as that lasts the log can't be emptied.
                autre->executer("BEGIN");
                autre->executer("SELECT count(*) FROM ZPHOTO");
                return autre;
            }},
    };
    for (const auto& verrou : verrous) {
        SCOPED_TRACE(verrou.cas);
        QTemporaryDir dossier;
        const QString ancien = dossier.filePath(QStringLiteral("default.store"));
        const QString vignettes = dossier.filePath(QStringLiteral("Vignettes Pictavo/A.jpg"));
        ecrireLeFichier(vignettes, "jpeg");
        auto autre = verrou.verrouiller(ancien);

        // Asking for the state first must leave everything as it was, since the next call has to
        // come to the same decision.
        EXPECT_EQ(etatDeLAncienneBibliotheque(ancien), EtatDeLAncienneBibliotheque::aLaisserEnPlace);
        // The old path is returned so that the existing photos are opened where they are.
        // Returning the new path would show an empty library.
        EXPECT_EQ(emplacementDeLaBibliotheque(dossier.path()), ancien);

        EXPECT_FALSE(existeIci(dossier.filePath(QStringLiteral("Pictavo/default.store"))));
        EXPECT_EQ(lireLeFichier(vignettes), "jpeg");
        // The lock has to go before another connection counts the photos, which must both still be
        // there.
        autre.reset();
        EXPECT_EQ(MagasinDeTest(ancien).valeur("SELECT count(*) FROM ZPHOTO"), QStringLiteral("2"));
    }
}

} // namespace
