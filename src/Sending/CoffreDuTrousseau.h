// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sending/Coffre.h"
#include "platform/Keychain/Trousseau.h"

#include <QHash>

#include <mutex>

// The vault of the application: one keychain item per server, under the vault's service and the
// server's identifier in upper case, holding the JSON of its secrets. A locked or unreachable
// keychain reads as no secrets; the vault remembers why, and refuses to let empty secrets saved
// afterwards delete the item it could not read.
class CoffreDuTrousseau : public Coffre {
public:
    // The vault of the server list, service "com.pictavo.metadata.serveurs".
    static CoffreDuTrousseau& shared();

    explicit CoffreDuTrousseau(QString service);

    [[nodiscard]] const QString& service() const { return trousseau.service(); }

    [[nodiscard]] std::optional<SecretsDuServeur> lire(const QUuid& id) override;
    [[nodiscard]] std::optional<ErreurDeTrousseau> enregistrer(
        const SecretsDuServeur& secrets, const QUuid& id, const QString& libelle) override;
    void effacer(const QUuid& id) override;
    void toutEffacer() override;

private:
    Trousseau trousseau;
    std::mutex verrou;
    // Why the keychain failed at the last reading of each item that could not be read.
    QHash<QUuid, ErreurDeTrousseau> illisibles;
};
