// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

// A failure of the SSH client layer, sorted by what the callers tell apart.
struct ErreurSSH {
    enum class Genre : std::uint8_t {
        statutSFTP,              // the SFTP server answered with a status: `code` is the SFTP status code
        authentificationRefusee, // the server accepted none of the credentials offered
        canal,                   // the channel or the SFTP subsystem could not be opened
        connexionPerdue,         // the connection closed or broke during an exchange
        connexion,               // any other failure of the session, `description` the library's text
        cle,                     // the private key could not be read (wrong passphrase, other format)
    };

    Genre genre = Genre::connexion;
    // The SFTP status code (statutSFTP) or the library's error code.
    int code = 0;
    // The library's or the server's own text, untranslated.
    QString description;
};
