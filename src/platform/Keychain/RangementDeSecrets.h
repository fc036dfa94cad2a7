// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Where the secrets of one service are kept, each under an account name: the user's keychain
// (Trousseau) in the program, a RangementEnMemoire in tests. Failures throw ErreurDeTrousseau;
// a missing item is no failure.
class RangementDeSecrets {
public:
    virtual ~RangementDeSecrets() = default;

    // The secret of the account's item, or none when there is no such item.
    [[nodiscard]] virtual std::optional<QByteArray> lire(const QString& compte) const = 0;
    // Creates the account's item, or replaces the secret and the label of the existing one.
    // On failure the previous item, if any, is left as it was.
    virtual void ecrire(const QString& compte, const QByteArray& secret, const QString& libelle) const = 0;
    // Removes the account's item; false when there was none.
    virtual bool effacer(const QString& compte) const = 0;
    // Asks the keychain to unlock the collection where the secrets go; the user may be prompted
    // for its password, so this may block for as long as the prompt stays open. Nothing when it
    // is unlocked already; throws a `verrouille` ErreurDeTrousseau when it stays locked (the
    // prompt dismissed or impossible).
    virtual void deverrouiller() const = 0;
};
