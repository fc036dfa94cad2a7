// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sending/ServeurDEnvoi.h"
#include "Sending/ServeursDEnvoi.h"

#include <QList>

// While it lives, the program's list of servers holds only an SFTP server "NAS" at
// "nas.example", whose key the user never accepted (a send to it is refused before any
// connection); the former list comes back after, whatever the test did.
class UnSeulServeur {
public:
    UnSeulServeur() : avant(ServeursDEnvoi::shared().liste())
    {
        ServeurDEnvoi nas;
        nas.nom = QStringLiteral("NAS");
        nas.protocole = ProtocoleDEnvoi::sftp;
        nas.adresse = QStringLiteral("nas.example");
        ServeursDEnvoi::shared().setListe({nas});
    }
    ~UnSeulServeur() { ServeursDEnvoi::shared().setListe(avant); }
    UnSeulServeur(const UnSeulServeur&) = delete;
    UnSeulServeur& operator=(const UnSeulServeur&) = delete;

private:
    QList<ServeurDEnvoi> avant;
};
