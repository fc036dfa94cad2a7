// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sending/ServeurDEnvoi.h"
#include "support/ProcessusDePair.h"

#include <QString>

// Apache httpd serving a WebDAV folder (mod_dav) over HTTPS on a loopback port, with a
// certificate of the test authority, behind a Digest login for one user.
class ServeurWebDAVDeTest {
public:
    inline static const QString utilisateur = QStringLiteral("photographe");
    inline static const QString motDePasse = QStringLiteral("mot de passe");

    ServeurWebDAVDeTest();

    // Empty when the server runs; otherwise why not.
    [[nodiscard]] const QString& echec() const { return echec_; }
    [[nodiscard]] int port() const { return pair.port(); }
    // The local folder served at "/dav/".
    [[nodiscard]] QString racine() const;
    // A WebDAV record of this server for its user, with that remote folder.
    [[nodiscard]] ServeurDEnvoi serveur(const QString& cheminDistant) const;

private:
    ProcessusDePair pair;
    QString echec_;
};
