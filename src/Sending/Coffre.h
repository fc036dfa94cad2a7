// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sending/SecretsDuServeur.h"
#include "platform/Keychain/ErreurDeTrousseau.h"

#include <QString>
#include <QUuid>

#include <optional>

// The vault of the servers' secrets: one entry per server, keyed by its identifier. Every call is
// synchronous, on the caller's thread.
class Coffre {
public:
    virtual ~Coffre() = default;

    // The server's secrets, or none when the vault holds nothing readable for it (callers then
    // work with empty secrets).
    [[nodiscard]] virtual std::optional<SecretsDuServeur> lire(const QUuid& id) = 0;
    // Stores the secrets under the label; empty secrets delete the entry instead, unless the last
    // reading of this entry failed (the empty secrets then stand for what could not be read, not
    // for what the user cleared). None when done; otherwise why not, with the previous entry (if
    // any) left as it was.
    [[nodiscard]] virtual std::optional<ErreurDeTrousseau> enregistrer(
        const SecretsDuServeur& secrets, const QUuid& id, const QString& libelle)
        = 0;
    // Removes the server's entry; an absent entry or a failure goes unreported.
    virtual void effacer(const QUuid& id) = 0;
    // Removes every entry of this vault; silent.
    virtual void toutEffacer() = 0;
};
