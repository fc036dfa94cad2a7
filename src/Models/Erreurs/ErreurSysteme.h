// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

// Where a failure of the system comes from.
enum class DomaineDErreur : std::uint8_t {
    posix,     // an errno value of a file or socket call
    curl,      // a CURLcode of the transfer library, as a plain integer
    fichierQt, // a QFileDevice::FileError, as a plain integer
    verrouQt,  // a QLockFile::LockError, as a plain integer
    ssh,       // an error code of an SSH session (ssh_get_error_code), as a plain integer
    sftp,      // a status code of an SFTP session (sftp_get_error), as a plain integer
    autre,     // anything else: only its own description is known
};

// A failure reported by the system or a library, as messagePourErreur reads it.
struct ErreurSysteme {
    DomaineDErreur domaine = DomaineDErreur::autre;
    int code = 0;
    // The errno behind a transfer or SSH failure (the library's last OS error), 0 when unknown.
    int codeSysteme = 0;
    // The failure's own description, shown untranslated when no user text fits.
    QString description;

    // The description comes from the C library's text for the code.
    static ErreurSysteme depuisErrno(int code);
    static ErreurSysteme depuisCurl(int code, const QString& description, int codeSysteme = 0);
    // `codeSysteme`: the errno the failed call left (0 when unknown); it names the reason more
    // closely than Qt's code (a full disk is a plain write error to Qt).
    static ErreurSysteme depuisFichierQt(int code, const QString& description, int codeSysteme = 0);
    static ErreurSysteme depuisVerrouQt(int code, const QString& description);
    // `codeSysteme`: the errno of a failed connection, when the caller knows it.
    static ErreurSysteme depuisSsh(int code, const QString& description, int codeSysteme = 0);
    static ErreurSysteme depuisSftp(int code, const QString& description);
    static ErreurSysteme autre(const QString& description);
};

// The short user text for a common file or network failure, in the interface language; the
// failure's own description, untranslated, for everything else but a transfer failure, which
// always has a sentence of the program's (the library's text goes to the system log).
QString messagePourErreur(const ErreurSysteme& erreur);
