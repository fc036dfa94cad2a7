// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace SignatureEd25519 {

constexpr qsizetype tailleDeLaCle = 32;
constexpr qsizetype tailleDeLaSignature = 64;

// Whether `signature` (64 bytes) is the Ed25519 signature of `message` under `clePublique` (the
// 32 raw bytes of the key). Any other size of key or signature verifies nothing.
[[nodiscard]] bool verifier(const QByteArray& clePublique, const QByteArray& message, const QByteArray& signature);

} // namespace SignatureEd25519
