// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Store/FichierDeMagasin.h"

#include "support/MagasinDeTest.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Exercises opening a store file, reading its tables and columns, and copying it, against real
// SQLite files in a temporary folder that goes with each test. MagasinDeTest writes the content
// and FichierDeMagasin reads it back through results that hold either a value or a failure with a
// code and message. No file exists at the path until a test creates one, which the failure test
// relies on.
struct AStoreFile : ::testing::Test {
    QTemporaryDir dossier;
    QString chemin = dossier.filePath(QStringLiteral("default.store"));
};

} // namespace

TEST_F(AStoreFile, listsTablesAndColumnsInCapitals)
{
    {
        // The inner scope ends this connection before the file is opened for reading.
        MagasinDeTest base(chemin);
        base.executer("CREATE TABLE ZPHOTO (Z_PK INTEGER PRIMARY KEY, zTitle VARCHAR)");
    }
    const auto fichier = FichierDeMagasin::ouvrir(chemin);
    ASSERT_TRUE(fichier.aUneValeur()) << fichier.echec().message.toStdString();
    EXPECT_EQ((*fichier->tables()), QSet<QString>{QStringLiteral("ZPHOTO")});
    EXPECT_EQ((*fichier->colonnes(QStringLiteral("ZPHOTO"))),
        (QSet<QString>{QStringLiteral("Z_PK"), QStringLiteral("ZTITLE")}));
    // A name that matches no table gives an empty set rather than a failure, and the quote in it
    // must not end the SQL text early; the next line checks that the table is still there.
    EXPECT_TRUE((*fichier->colonnes(QStringLiteral("ZPHOTO'; DROP TABLE ZPHOTO; --"))).isEmpty());
    EXPECT_TRUE((*fichier->tables()).contains(QStringLiteral("ZPHOTO")));
}

TEST_F(AStoreFile, givesTheReasonWhenTheFileCannotBeOpenedOrIsNoDatabase)
{
    const auto absent = FichierDeMagasin::ouvrir(chemin);
    ASSERT_FALSE(absent.aUneValeur());
    EXPECT_FALSE(FichierDeMagasin::estPasUneBase(absent.echec().code));
    // Opening must not create the missing file, as SQLite does by default.
    EXPECT_FALSE(QFile::exists(chemin));

    ecrireLeFichier(chemin, QByteArray("these are my notes, not a database\n").repeated(200));
    const auto texte = FichierDeMagasin::ouvrir(chemin);
    // Opening succeeds on a text file because SQLite reads the header only when first queried; the
    // failure therefore comes from tables().
    ASSERT_TRUE(texte.aUneValeur());
    const auto tables = texte->tables();
    ASSERT_FALSE(tables.aUneValeur());
    EXPECT_TRUE(FichierDeMagasin::estPasUneBase(tables.echec().code)) << tables.echec().code;
    EXPECT_FALSE(tables.echec().message.isEmpty());
}

TEST_F(AStoreFile, copiesAStoreInWriteAheadModeIntoOneStandaloneFile)
{
    // Kept open during the copy: closing the last connection would normally fold the log into the
    // main file, and the copy would no longer have to read the log.
    MagasinDeTest base(chemin);
    base.passerEnJournalSansPointDeControle();
    base.creerLesTables(true);
    base.ajouterDesPhotos(3); // still in the log

    const QString copie = dossier.filePath(QStringLiteral("copie/default.store"));
    QDir().mkpath(QFileInfo(copie).path());
    const auto source = FichierDeMagasin::ouvrir(chemin);
    ASSERT_TRUE(source.aUneValeur());
    const auto faite = source->copierVers(copie);
    ASSERT_TRUE(faite.aUneValeur()) << faite.echec().message.toStdString();
    // Checked before the copy is opened below, since a connection could itself create or remove
    // these side files.
    EXPECT_FALSE(existeIci(copie + QStringLiteral("-wal")));
    EXPECT_FALSE(existeIci(copie + QStringLiteral("-shm")));
    MagasinDeTest lue(copie);
    EXPECT_EQ(lue.valeur("SELECT count(*) FROM ZPHOTO"), QStringLiteral("3"));
    EXPECT_EQ(lue.valeur("PRAGMA journal_mode"), QStringLiteral("delete"));
}
