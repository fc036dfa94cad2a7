// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The floor that the store is measured against: the same rows written and read with nothing but
// SQLite's C API, into and from plain structs.
#include "platform/Store/Schema.h"

#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace PlancherSQLite {

// One row: texts, UUIDs, bytes and lists as strings, flags and integers as integers, reals and
// dates as doubles, each kind in its own array in schema order.
struct Ligne {
    // The value of a property sits at the count of earlier properties of the same kind: for text,
    // date, flag, text, the second text is textes[1] while the date is reels[0] and the flag
    // entiers[0].
    std::vector<std::string> textes;
    std::vector<std::int64_t> entiers;
    std::vector<double> reels;
};

// Picks both the array of a Ligne and the SQLite call that binds or reads the value.
enum class Sorte { texte, entier, reel };

inline Sorte sorteDe(GenreDePropriete genre)
{
    switch (genre) {
    case GenreDePropriete::booleen:
    case GenreDePropriete::entier: return Sorte::entier;
    case GenreDePropriete::reel:
    case GenreDePropriete::date: return Sorte::reel;
    // Every other kind, one added to the enum later included, travels as text.
    default: return Sorte::texte;
    }
}

// Both the insertion and the reading take their column list from here, so position i in the SQL is
// type.proprietes[i] on both sides.
inline QString colonnes(const DescriptionDeType& type)
{
    QStringList noms;
    for (const auto& p : type.proprietes)
        noms.push_back(p.colonne());
    return noms.join(QStringLiteral(", "));
}

// The caller owns the connection returned and has to close it.
inline sqlite3* ouvrir(const QString& chemin)
{
    sqlite3* base = nullptr;
    sqlite3_open(QFile::encodeName(chemin).constData(), &base);
    // The journal mode stays with the database file, whereas synchronous holds for this connection
    // alone.
    sqlite3_exec(base, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    return base;
}

// The table and indexes of the store, made by the store itself beforehand; one transaction,
// one prepared statement.
inline void inserer(sqlite3* base, const DescriptionDeType& type, const std::vector<Ligne>& lignes)
{
    // One mark per property; Z_ENT and Z_OPT are literals in the SQL and take none.
    QStringList marques(type.proprietes.size(), QStringLiteral("?"));
    const QByteArray sql = QStringLiteral("INSERT INTO %1 (Z_ENT, Z_OPT, %2) VALUES (1, 1, %3)")
                               .arg(type.table(), colonnes(type), marques.join(QLatin1Char(',')))
                               .toUtf8();
    sqlite3_exec(base, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* requete = nullptr;
    sqlite3_prepare_v2(base, sql.constData(), -1, &requete, nullptr);
    for (const auto& ligne : lignes) {
        // One cursor per array, back to zero for each row; each advances only when a property of
        // its kind is bound.
        size_t t = 0, e = 0, r = 0;
        for (int i = 0; i < type.proprietes.size(); ++i) {
            switch (sorteDe(type.proprietes[i].genre)) {
            case Sorte::texte: {
                const std::string& s = ligne.textes[t++];
                // Parameters count from 1, hence i + 1. SQLITE_STATIC spares a copy: the string
                // belongs to `lignes`, which outlives the step.
                sqlite3_bind_text(requete, i + 1, s.data(), int(s.size()), SQLITE_STATIC);
                break;
            }
            case Sorte::entier: sqlite3_bind_int64(requete, i + 1, ligne.entiers[e++]); break;
            case Sorte::reel: sqlite3_bind_double(requete, i + 1, ligne.reels[r++]); break;
            }
        }
        sqlite3_step(requete);
        // A statement that has been stepped refuses new bindings until it is reset.
        sqlite3_reset(requete);
    }
    sqlite3_finalize(requete);
    sqlite3_exec(base, "COMMIT", nullptr, nullptr, nullptr);
}

// Rows come in the order SQLite yields them, as the query asks for none.
inline std::vector<Ligne> lire(sqlite3* base, const DescriptionDeType& type)
{
    const QByteArray sql = QStringLiteral("SELECT %1 FROM %2").arg(colonnes(type), type.table()).toUtf8();
    sqlite3_stmt* requete = nullptr;
    sqlite3_prepare_v2(base, sql.constData(), -1, &requete, nullptr);
    std::vector<Ligne> lignes;
    std::vector<Sorte> sortes;
    size_t nt = 0, ne = 0, nr = 0;
    for (const auto& p : type.proprietes) {
        // The kinds are worked out once, before the rows, and their counts size each row's arrays
        // exactly.
        sortes.push_back(sorteDe(p.genre));
        nt += sortes.back() == Sorte::texte;
        ne += sortes.back() == Sorte::entier;
        nr += sortes.back() == Sorte::reel;
    }
    while (sqlite3_step(requete) == SQLITE_ROW) {
        Ligne ligne;
        ligne.textes.reserve(nt);
        ligne.entiers.reserve(ne);
        ligne.reels.reserve(nr);
        for (int i = 0; i < int(sortes.size()); ++i) {
            switch (sortes[size_t(i)]) {
            case Sorte::texte: {
                const auto* octets = static_cast<const char*>(sqlite3_column_blob(requete, i));
                // SQLite gives a null pointer for NULL and for an empty value; both become an
                // empty string. The length is passed so that zero bytes inside a value are kept.
                ligne.textes.emplace_back(octets ? octets : "", size_t(sqlite3_column_bytes(requete, i)));
                break;
            }
            case Sorte::entier: ligne.entiers.push_back(sqlite3_column_int64(requete, i)); break;
            case Sorte::reel: ligne.reels.push_back(sqlite3_column_double(requete, i)); break;
            }
        }
        lignes.push_back(std::move(ligne));
    }
    sqlite3_finalize(requete);
    return lignes;
}

} // namespace PlancherSQLite
