// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What a server needs to let us in, kept only in the vault, never beside the server record.
struct SecretsDuServeur {
    QString motDePasse;    // for S3 the secret access key
    QString clePrivee;     // SFTP: the whole text of the private key
    QString phraseDeLaCle; // SFTP: the key's passphrase, empty when it has none

    // No secret at all: the vault then holds no entry for the server.
    [[nodiscard]] bool estVide() const
    {
        return motDePasse.isEmpty() && clePrivee.isEmpty() && phraseDeLaCle.isEmpty();
    }

    bool operator==(const SecretsDuServeur&) const = default;
};

// The JSON object of the three keys "motDePasse", "clePrivee", "phraseDeLaCle", all strings.
[[nodiscard]] QByteArray versJson(const SecretsDuServeur& secrets);
// Strict: the three keys must be present and hold strings; none otherwise.
[[nodiscard]] std::optional<SecretsDuServeur> secretsDepuisJson(const QByteArray& json);
