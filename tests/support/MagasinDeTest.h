// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sqlite3.h>

#include <gtest/gtest.h>

// A connection to a store built by a test, closed when it goes out of scope. Stays open as long as
// the test needs another process to be holding the store.
class MagasinDeTest {
public:
    explicit MagasinDeTest(const QString& chemin)
    {
        QDir().mkpath(QFileInfo(chemin).absolutePath());
        if (sqlite3_open_v2(
                QFile::encodeName(chemin).constData(), &base_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << chemin.toStdString();
    }
    ~MagasinDeTest() { sqlite3_close(base_); }
    MagasinDeTest(const MagasinDeTest&) = delete;
    MagasinDeTest& operator=(const MagasinDeTest&) = delete;

    void executer(const char* sql)
    {
        char* erreur = nullptr;
        if (sqlite3_exec(base_, sql, nullptr, nullptr, &erreur) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << (erreur != nullptr ? erreur : "");
        sqlite3_free(erreur);
    }

    // The first column of the first row, as text ("" when there is none).
    QString valeur(const char* sql)
    {
        sqlite3_stmt* requete = nullptr;
        QString resultat;
        if (sqlite3_prepare_v2(base_, sql, -1, &requete, nullptr) == SQLITE_OK && sqlite3_step(requete) == SQLITE_ROW)
            resultat = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(requete, 0)));
        sqlite3_finalize(requete);
        return resultat;
    }

    // The three tables of the library, with a few of their columns; photos written before 1.7 have
    // no ZAUTRESLANGUES column.
    void creerLesTables(bool avecAutresLangues)
    {
        executer(avecAutresLangues
                ? "CREATE TABLE ZPHOTO (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZIDENTIFIER BLOB,"
                  " ZTITLE VARCHAR, ZAUTRESLANGUES BLOB)"
                : "CREATE TABLE ZPHOTO (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZIDENTIFIER BLOB,"
                  " ZTITLE VARCHAR)");
        executer("CREATE TABLE ZPRESET (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZNAME VARCHAR)");
        executer("CREATE TABLE ZEXPORTPROFILE (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZNAME VARCHAR)");
    }

    // Write-ahead log that is never checkpointed by this connection, so that what is written next
    // stays in the log while the connection is open.
    void passerEnJournalSansPointDeControle()
    {
        executer("PRAGMA journal_mode=WAL");
        executer("PRAGMA wal_autocheckpoint=0");
    }

    void ajouterDesPhotos(int nombre)
    {
        for (int i = 0; i < nombre; ++i)
            executer("INSERT INTO ZPHOTO (Z_ENT, Z_OPT, ZTITLE) VALUES (1, 1, 'Portrait au bord du lac')");
    }

private:
    sqlite3* base_ = nullptr;
};

inline void ecrireLeFichier(const QString& chemin, const QByteArray& octets)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly)) << chemin.toStdString();
    ASSERT_EQ(fichier.write(octets), octets.size());
}

inline QByteArray lireLeFichier(const QString& chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray("<absent>");
}

// Whether anything sits at the path, a dangling link included.
inline bool existeIci(const QString& chemin)
{
    return QFileInfo(chemin).exists() || QFileInfo(chemin).isSymLink();
}
