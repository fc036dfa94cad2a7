// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Result/Resultat.h"

#include <QSet>
#include <QString>

struct sqlite3;

// One connection on an SQLite store file: the only way code outside the store layer looks at a
// store directly (its tables and columns, a checkpoint, a copy). Every failure carries SQLite's
// extended result code and message. Bound to the thread that uses it; movable, not copyable.
class FichierDeMagasin {
public:
    struct Options {
        bool creer = false;   // create the file when it does not exist
        int attenteMs = 2000; // how long a statement waits on a lock held by another connection
    };

    static Resultat<FichierDeMagasin> ouvrir(const QString& chemin, Options options);
    static Resultat<FichierDeMagasin> ouvrir(const QString& chemin) { return ouvrir(chemin, Options{}); }
    ~FichierDeMagasin();
    FichierDeMagasin(FichierDeMagasin&& autre) noexcept;
    FichierDeMagasin& operator=(FichierDeMagasin&& autre) noexcept;
    FichierDeMagasin(const FichierDeMagasin&) = delete;
    FichierDeMagasin& operator=(const FichierDeMagasin&) = delete;

    // Names of the tables (SQLite's own included).
    Resultat<QSet<QString>> tables() const;
    // Names of the columns of a table, in capitals; empty when there is no such table.
    Resultat<QSet<QString>> colonnes(const QString& table) const;
    // Runs statements that return no rows.
    Resultat<void> executer(const QString& sql) const;
    // The value of a connection setting (PRAGMA `nom`, a plain name), as text.
    Resultat<QString> reglage(const QString& nom) const;
    // Moves the write-ahead log into the file and empties it.
    Resultat<void> pointDeControle() const;
    // Copies the store, while it stays usable, into a new standalone file at `chemin` (rollback
    // journal, no companion files).
    Resultat<void> copierVers(const QString& chemin) const;

    // The failure of the connection's last call.
    [[nodiscard]] Echec derniereErreur() const;
    // The handle, for the store layer itself.
    [[nodiscard]] sqlite3* connexion() const { return base; }

    // The primary SQLite codes that callers tell apart.
    static bool estPasUneBase(int code);
    static bool estOccupe(int code);
    static bool estPlein(int code);

private:
    explicit FichierDeMagasin(sqlite3* base) : base(base) {}
    sqlite3* base = nullptr;
};
