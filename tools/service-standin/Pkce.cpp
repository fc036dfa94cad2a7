// SPDX-License-Identifier: GPL-3.0-or-later
#include "service-standin/Pkce.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <algorithm>

namespace Pkce {

// Computes and checks S256 challenges with OpenSSL's SHA-256. verifie first checks the verifier's
// form, then recomputes its challenge with defi and compares the two texts, so a malformed
// verifier fails before any hashing.
QByteArray defi(const QByteArray& verificateur)
{
    unsigned char empreinte[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(verificateur.constData()), static_cast<size_t>(verificateur.size()),
        empreinte);
    // The length is passed explicitly because a digest may contain zero bytes. Its 32 bytes become
    // 43 characters without padding.
    return QByteArray(reinterpret_cast<const char*>(empreinte), SHA256_DIGEST_LENGTH)
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

bool verificateurBienForme(const QByteArray& verificateur)
{
    if (verificateur.size() < 43 || verificateur.size() > 128)
        return false;
    return std::all_of(verificateur.begin(), verificateur.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
            || c == '_' || c == '~';
    });
}

bool verifie(const QByteArray& verificateur, const QByteArray& defiAttendu)
{
    if (!verificateurBienForme(verificateur))
        return false;
    const QByteArray calcule = defi(verificateur);
    // Sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both
    // sides.
    return calcule.size() == defiAttendu.size()
        && CRYPTO_memcmp(calcule.constData(), defiAttendu.constData(), static_cast<size_t>(calcule.size())) == 0;
}

} // namespace Pkce
