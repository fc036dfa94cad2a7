// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

// What the test of a store left directly in the data folder by earlier versions found.
enum class EtatDeLAncienneBibliotheque : std::uint8_t {
    // The three tables are there and the write-ahead log was checkpointed and truncated: the store
    // may move into the application folder.
    aDeplacer,
    // Not a database, or a database without exactly our three tables: never touched.
    etrangere,
    // Our store, but it cannot move now (its log could not be checkpointed, or it could not be
    // read at all: locked past the time-out, I/O error...). It is opened where it is.
    aLaisserEnPlace,
};

// Given the folder that holds the application folder "Pictavo" ($XDG_DATA_HOME), creates that
// folder when missing, moves an older store (with its companions) into it when that is safe, and
// returns the path of the store file to open. Never fails; never overwrites or deletes a file.
QString emplacementDeLaBibliotheque(const QString& dossierApplicationSupport);

// Tests the store file at `magasin` with SQLite; never creates the file. A store that cannot be
// read for any reason other than not being a database is kept in place, and the reason goes to
// the system log.
EtatDeLAncienneBibliotheque etatDeLAncienneBibliotheque(const QString& magasin);
