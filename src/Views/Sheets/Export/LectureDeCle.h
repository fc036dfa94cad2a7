// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// A private key chosen in the server form: the file's whole text and its name.
struct CleLue {
    QString texte;
    QString nom;
};

// Reads the key file at `chemin`: only a regular file (a FIFO, a device or a folder is refused
// without waiting on it) of at most 64 KiB, valid UTF-8, whose text holds "PRIVATE KEY" as the
// begin and end lines of OpenSSH and PEM private keys do. None otherwise (a public key, a
// certificate, a binary file, a file too large or unreadable).
[[nodiscard]] std::optional<CleLue> lireLaCle(const QString& chemin);

inline constexpr qint64 tailleMaximaleDeCle = 64 * 1024;
