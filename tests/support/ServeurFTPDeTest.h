// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sending/SecretsDuServeur.h"
#include "Sending/ServeurDEnvoi.h"
#include "support/ProcessusDePair.h"
#include "support/RelaisTCP.h"

#include <QString>
#include <QStringList>

#include <memory>

// vsftpd on loopback with a throw-away configuration, serving one folder (the "/" of FTP paths)
// to two throw-away local accounts of tests/peers/test-user.sh: one that may write and one that
// may only read. Both work in the folder as vsftpd's own "ftp" account. Needs root.
class ServeurFTPDeTest {
public:
    enum class Chiffrement {
        aucun,
        tlsExplicite, // AUTH TLS required before log-in, on a free port
        tlsImplicite, // TLS from the first byte, reached on port 990
    };
    enum class Certificat {
        deLAutoriteDeTest, // signed by the test authority that the tests trust
        etranger,          // self-signed, for the same names
    };

    enum class Renommage {
        remplace,     // an RNTO onto a taken name replaces the file in one step (vsftpd's own way)
        neRemplacePas // an RNTO onto a taken name is refused, one onto a free name done
    };

    explicit ServeurFTPDeTest(Chiffrement chiffrement = Chiffrement::aucun,
        Certificat certificat = Certificat::deLAutoriteDeTest, Renommage renommage = Renommage::remplace);

    // Whether it runs; otherwise `erreur` says why.
    [[nodiscard]] bool pret() const { return erreur_.isEmpty(); }
    [[nodiscard]] const QString& erreur() const { return erreur_; }

    // The port clients connect to (990 with implicit TLS).
    [[nodiscard]] int port() const;
    // A record of this server, TLS set as it requires, passive mode, with the account that may
    // write or the one that may only read, and the account's password.
    [[nodiscard]] ServeurDEnvoi serveur(bool enLectureSeule = false) const;
    [[nodiscard]] SecretsDuServeur secrets(bool enLectureSeule = false) const;

    // The served folder, absolute.
    [[nodiscard]] QString depot() const;
    // Puts a file (or, for a null `contenu`, a folder) into the served folder as if it had been
    // sent; missing folders on the way are made alike.
    [[nodiscard]] bool deposer(const QString& relatif, const QByteArray& contenu = QByteArray());
    // Settings of vsftpd (lines of its configuration) that the account that may write takes from
    // its next log-in on.
    [[nodiscard]] bool reglerLeCompte(const QStringList& reglages);
    // What vsftpd logged so far: connections, commands and replies (passwords masked).
    [[nodiscard]] QString journal() const;

    void suspendre() { processus.suspendre(); }
    void reprendre() { processus.reprendre(); }

    static constexpr int portDuTLSImplicite = 990;

private:
    QString preparer(Chiffrement chiffrement, Certificat certificat, Renommage renommage);

    Chiffrement chiffrement_;
    ProcessusDePair processus;
    std::unique_ptr<RelaisTCP> relais;
    QString utilisateur_;
    QString motDePasse_;
    QString lecteur_;
    QString motDePasseDuLecteur_;
    QString erreur_;
};
