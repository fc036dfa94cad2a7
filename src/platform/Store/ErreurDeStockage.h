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
    };

    ErreurDeStockage(Genre genre, int codeSQLite, const QString& message)
        : std::runtime_error(message.toStdString()), genre(genre), codeSQLite(codeSQLite), message(message)
    {
    }

    Genre genre;
    int codeSQLite;
    QString message;
};
