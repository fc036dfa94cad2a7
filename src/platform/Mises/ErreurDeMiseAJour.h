// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

// Why a check or a download of an update failed. `format` is the user's text in French, with "%@"
// where `detail` goes; the views translate it before showing it. `details`, when not empty, is the
// transfer library's own text, which the views show untranslated on a line of its own below.
struct ErreurDeMiseAJour {
    enum class Genre : std::uint8_t {
        connexion,      // the feed or the file could not be fetched (transport failure, HTTP status)
        fluxIllisible,  // the feed is no update feed we can read
        adresseNonSure, // the feed or the file is not served over https
        pasPlusRecente, // the build offered is not above the running one
        longueur,       // the file's size is not the announced one
        signature,      // the signature under the build's key does not cover this build, length and file
        ecriture,       // the verified file could not be written or put in place
        annulee,
    };
    Genre genre = Genre::connexion;
    QString format;
    QString detail;
    QString details;

    friend bool operator==(const ErreurDeMiseAJour&, const ErreurDeMiseAJour&) = default;
};
