// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>

// An open local file, closed when the last owner lets it go.
struct FermetureDeFichierC {
    void operator()(std::FILE* fichier) const { std::fclose(fichier); }
};
using FichierC = std::unique_ptr<std::FILE, FermetureDeFichierC>;

// One FTP or FTPS transfer. Certificates are always verified when TLS is on.
struct RequeteFTP {
    enum class Operation : std::uint8_t {
        sonder,  // no data connection: logs in, goes to the path, reads a file's size
        lister,  // the names of a folder's entries, one a line
        envoyer, // uploads `fichier`
    };

    // "ftp://host:port/path", or "ftps://..." for TLS from the first byte; the path
    // percent-encoded.
    QByteArray adresse;
    QString utilisateur;
    QString motDePasse;
    // Passive mode; otherwise the server opens the data connection to our default address.
    bool passif = true;
    // TLS required on the control and data connections ("ftp://" upgraded by AUTH TLS).
    bool tls = false;
    Operation operation = Operation::sonder;
    // Commands sent on the control connection before the transfer, in order. One that begins
    // with "*" may be refused without failing the transfer. None may hold a line break.
    QList<QByteArray> commandes;

    // Upload: the file, already at `depuis`; the bytes it sends; whether they are appended to the
    // remote file instead of replacing it. Missing folders on the path are created.
    FichierC fichier;
    qint64 depuis = 0;
    qint64 taille = 0;
    bool ajouter = false;
    // Called on the transfer's thread with the bytes this transfer has uploaded.
    std::function<void(qint64)> progression;

    // Longest wait to connect and log in; longest stretch below `vitesseMinimale` bytes per
    // second, or without the answer to a command; longest time in all for a transfer that is no
    // upload (commands, sizes, listings), none when zero.
    std::chrono::seconds delaiDeConnexion{30};
    std::chrono::seconds delaiDInactivite{60};
    qint64 vitesseMinimale = 1;
    std::chrono::seconds delaiDesReponses{0};
    // A listing longer than this ends the transfer with an error.
    qint64 tailleMaximaleDeLaSortie = qint64{64} * 1024 * 1024;
};
