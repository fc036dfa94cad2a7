// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <stdexcept>

// A failure of the photo store, with SQLite's result code when there is one.
class ErreurDeStockage : public std::runtime_error {
public:
    enum class Genre {
        pasUneBase,     // the file is not an SQLite database
        baseEtrangere,  // an SQLite database whose tables belong to something else
        ouverture,      // the store could not be opened or prepared
        lecture,        // a fetch failed
        enregistrement, // a save failed; the changes stay pending
        disparu,        // a save met records whose rows another context deleted; they left the context
        abimee,         // an SQLite database some of whose pages cannot be read: nothing is written to it
    };

    // A failure whose SQLite code says the file's pages are damaged is `abimee`, whatever step met it.
    ErreurDeStockage(Genre genre, int codeSQLite, const QString& message)
        : std::runtime_error(message.toStdString()), genre(genreSelonLeCode(genre, codeSQLite)), codeSQLite(codeSQLite),
          message(message)
    {
    }

    // Whether an SQLite result code (extended or not) tells of damaged pages: SQLITE_CORRUPT, or
    // SQLITE_NOTADB met past the opening of a store (its first page read well before).
    static bool estAbimee(int codeSQLite) { return (codeSQLite & 0xff) == codeCorrompu; }

    Genre genre;
    int codeSQLite;
    QString message;

private:
    static constexpr int codeCorrompu = 11;   // SQLITE_CORRUPT
    static constexpr int codePasUneBase = 26; // SQLITE_NOTADB

    static Genre genreSelonLeCode(Genre genre, int codeSQLite)
    {
        const bool apresLOuverture = genre == Genre::lecture || genre == Genre::enregistrement;
        if (estAbimee(codeSQLite) || (apresLOuverture && (codeSQLite & 0xff) == codePasUneBase))
            return Genre::abimee;
        return genre;
    }
};
