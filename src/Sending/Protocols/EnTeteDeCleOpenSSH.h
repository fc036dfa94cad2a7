// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What the clear header of an OpenSSH private key ("openssh-key-v1") tells before any
// decryption: the key's type name and whether a passphrase protects it.
struct EnTeteDeCleOpenSSH {
    QString type;  // "ssh-ed25519", "ssh-rsa", "ecdsa-sha2-nistp256"...
    bool chiffree; // the private part is encrypted
};

// Reads the header of a key text between its BEGIN and END OPENSSH PRIVATE KEY lines. None when
// the text is no OpenSSH private key (another format, damaged Base64, truncated or inconsistent
// lengths, not exactly one key).
[[nodiscard]] std::optional<EnTeteDeCleOpenSSH> lireEnTeteDeCle(const QByteArray& texte);
