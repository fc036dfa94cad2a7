// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sending/ServeurDEnvoi.h"
#include "support/ProcessusDePair.h"

#include <QString>

// OpenSSH's sshd on a free loopback port, with a throw-away configuration: its own host key, its
// own list of allowed keys, password log-in without PAM, and only the SFTP subsystem, started in
// the served folder. Run as root (as here), it serves the throw-away account of
// tests/peers/test-user.sh; otherwise it serves the current user with keys only.
class ServeurSSHDeTest {
public:
    enum class Algorithmes {
        actuels, // sshd's defaults, an Ed25519 host key
        anciens, // only diffie-hellman-group14-sha1, "ssh-rsa" host-key signatures and aes128-ctr
    };

    // `refusees`: SFTP requests the server refuses, as named by "sftp-server -Q requests"
    // (comma-separated), as an administrator may restrict them.
    explicit ServeurSSHDeTest(Algorithmes algorithmes = Algorithmes::actuels, const QString& refusees = {});

    // Whether it runs; otherwise `erreur` says why.
    [[nodiscard]] bool pret() const { return erreur_.isEmpty(); }
    [[nodiscard]] const QString& erreur() const { return erreur_; }

    [[nodiscard]] int port() const { return processus.port(); }
    [[nodiscard]] const QString& utilisateur() const { return utilisateur_; }
    // Empty when password log-in cannot be offered (not run as root).
    [[nodiscard]] const QString& motDePasse() const { return motDePasse_; }
    // The served folder, absolute; relative SFTP paths start there.
    [[nodiscard]] QString depot() const;
    // An SFTP record of this server for its account, the served folder as remote folder, no
    // fingerprint recorded yet.
    [[nodiscard]] ServeurDEnvoi serveur() const;

    // Puts a file (or, for a null `contenu`, a folder) into the served folder, owned by the
    // served account as if it had sent it; missing folders on the way are made alike.
    [[nodiscard]] bool deposer(const QString& relatif, const QByteArray& contenu = QByteArray());

    // A new key pair made by ssh-keygen (`type`: "ed25519", "rsa", "ecdsa"), with `phrase` as
    // its passphrase (none when empty), and allowed to log in. Returns the private key's text.
    [[nodiscard]] QString nouvelleCle(const QString& type, const QString& phrase = {});
    // The host key's fingerprint as ssh-keygen -l -E sha256 prints it.
    [[nodiscard]] QString empreinteSelonSshKeygen() const;
    // What sshd logged so far (log-ins accepted and refused).
    [[nodiscard]] QString journal() const;

    void suspendre() { processus.suspendre(); }
    void reprendre() { processus.reprendre(); }

private:
    QString preparer(Algorithmes algorithmes, const QString& refusees);

    ProcessusDePair processus;
    QString utilisateur_;
    QString motDePasse_;
    QString erreur_;
    int cles = 0;
};
