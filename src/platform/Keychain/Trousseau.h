// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Keychain/ErreurDeTrousseau.h"
#include "platform/Keychain/RangementDeSecrets.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The user's keychain: generic secret items of the Secret Service (the desktop's keyring), each
// found by its service and account names. An item also carries a label, written for the user's
// keyring manager and never searched on.
//
// Every call is synchronous and may be made from any thread. Failures throw ErreurDeTrousseau;
// a missing item is no failure. Secrets go to the service over the session bus only: nothing
// here writes them to a file or a log.
class Trousseau : public RangementDeSecrets {
public:
    explicit Trousseau(QString service);

    [[nodiscard]] const QString& service() const { return service_; }

    // The secret of the account's item, or none when the keychain holds no such item. An item that
    // stays locked is no missing item: that fails.
    [[nodiscard]] std::optional<QByteArray> lire(const QString& compte) const override;
    // Creates the account's item, or replaces the secret and the label of the existing one.
    // On failure the previous item, if any, is left as it was.
    void ecrire(const QString& compte, const QByteArray& secret, const QString& libelle) const override;
    // Removes the account's item; false when there was none.
    bool effacer(const QString& compte) const override;
    // Removes every item of this service, whatever its account; false when there was none.
    bool toutEffacer() const;
    // Unlocks the default collection, where the items go, through the service's own prompt (the
    // desktop asks the user for the keyring's password). Not from the main thread: the call lasts
    // as long as the prompt.
    void deverrouiller() const override;

private:
    QString service_;
};
