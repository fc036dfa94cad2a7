// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <mutex>
#include <optional>

// The fingerprint text of a host key from the SHA-256 digest of its public-key blob: "SHA256:"
// and the digest in standard Base64, without its "=" padding, as OpenSSH prints it.
[[nodiscard]] QString empreinteSHA256(const QByteArray& condense);

// The host-key check of one connection attempt, run during the key exchange (before any
// credential is sent), on the thread of the connection.
class ValidateurDHote {
public:
    // `attendue`: the recorded fingerprint, compared as it is stored; empty accepts any key.
    explicit ValidateurDHote(QString attendue) : attendue(std::move(attendue)) {}

    // Records the presented key's fingerprint, then throws HoteInconnu when a fingerprint is
    // expected and this one is not exactly it (letter case and padding included).
    void verifier(const QByteArray& condense);

    // The fingerprint of the presented key, none until verifier has run. Safe on any thread.
    [[nodiscard]] std::optional<QString> empreinte() const;

private:
    const QString attendue;
    mutable std::mutex verrou;
    std::optional<QString> empreinte_;
};
