// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace SignatureEd25519 {

constexpr qsizetype tailleDeLaCle = 32;
constexpr qsizetype tailleDeLaSignature = 64;

// What the publisher signs for one build: its number, the file's exact length and the file's
// SHA-256, so that a signature holds for that build only (an older file announced under a newer
// number no longer verifies). Four lines of ASCII, each ended by a line feed:
//
//   pictavo-mise-a-jour
//   build 42
//   longueur 123456
//   sha256 <64 lowercase hexadecimal digits>
//
// tools/signer-mise-a-jour.sh writes the same bytes.
[[nodiscard]] QByteArray messageDeLaConstruction(qint64 build, qint64 longueur, QByteArrayView sha256);

// Whether `signature` (64 bytes) is the Ed25519 signature of `message` under `clePublique` (the
// 32 raw bytes of the key). Any other size of key or signature verifies nothing.
[[nodiscard]] bool verifier(const QByteArray& clePublique, const QByteArray& message, const QByteArray& signature);

} // namespace SignatureEd25519
