// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// Proof keys of a web sign-in, S256 method: the challenge is the unpadded base64url text of the
// SHA-256 digest of the verifier's characters.
namespace Pkce {

[[nodiscard]] QByteArray defi(const QByteArray& verificateur);

// 43 to 128 characters of letters, digits, "-", ".", "_" and "~".
[[nodiscard]] bool verificateurBienForme(const QByteArray& verificateur);

// Whether `verificateur` is well formed and proves `defiAttendu`; compared in constant time.
[[nodiscard]] bool verifie(const QByteArray& verificateur, const QByteArray& defiAttendu);

} // namespace Pkce
