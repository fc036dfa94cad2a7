// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

// Why a check or a download of an update failed. `format` is the user's text in French, with "%@"
// where `detail` goes; the views translate it before showing it.
struct ErreurDeMiseAJour {
    enum class Genre : std::uint8_t {
        connexion,      // the feed or the file could not be fetched (transport failure, HTTP status)
        fluxIllisible,  // the feed is no update feed we can read
        adresseNonSure, // the feed or the file is not served over https
        longueur,       // the file's size is not the announced one
        signature,      // the file does not match its signature under the build's key
        ecriture,       // the verified file could not be written or put in place
        annulee,
    };
    Genre genre = Genre::connexion;
    QString format;
    QString detail;

    friend bool operator==(const ErreurDeMiseAJour&, const ErreurDeMiseAJour&) = default;
};
