// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

struct ssh_key_struct;

// A private key read by the SSH library, ready to authenticate with. Safe to pass between
// threads; never written anywhere.
class CleSSH {
public:
    // Reads a private key from its text (with its BEGIN and END lines). `phrase`: the passphrase,
    // none for a key without one. Throws ErreurSSH (genre cle) when the text holds no key the
    // library reads, or when the key is encrypted and the passphrase is missing or wrong.
    [[nodiscard]] static CleSSH importer(const QByteArray& texte, const std::optional<QByteArray>& phrase);

    // The key's type name: "ssh-ed25519", "ssh-rsa", "ecdsa-sha2-nistp256"...
    [[nodiscard]] QString type() const;

private:
    explicit CleSSH(std::shared_ptr<ssh_key_struct> cle) : cle(std::move(cle)) {}

    std::shared_ptr<ssh_key_struct> cle;
    friend class ConnexionSSH;
};
