// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Mises/SignatureEd25519.h"

#include <openssl/evp.h>

#include <memory>

namespace SignatureEd25519 {

// Builds the text that a build's signature covers and checks a signature over it with OpenSSL. The
// caller hashes the file first, then passes the message built from that hash to verifier, where a
// library failure and a mismatch both give false.
QByteArray messageDeLaConstruction(qint64 build, qint64 longueur, QByteArrayView sha256)
{
    return QByteArrayLiteral("pictavo-mise-a-jour\nbuild ") + QByteArray::number(build)
        + QByteArrayLiteral("\nlongueur ") + QByteArray::number(longueur) + QByteArrayLiteral("\nsha256 ")
        + sha256.toByteArray().toHex() + '\n';
}

bool verifier(const QByteArray& clePublique, const QByteArray& message, const QByteArray& signature)
{
    if (clePublique.size() != tailleDeLaCle || signature.size() != tailleDeLaSignature)
        return false;
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> cle(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
            reinterpret_cast<const unsigned char*>(clePublique.constData()), std::size_t(clePublique.size())),
        EVP_PKEY_free);
    if (!cle)
        return false;
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> contexte(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // No digest is named because Ed25519 does its own hashing; it also needs the whole message in
    // one call, hence no update step.
    if (!contexte || EVP_DigestVerifyInit(contexte.get(), nullptr, nullptr, nullptr, cle.get()) != 1)
        return false;
    // Only 1 means a match: 0 is a mismatch and other values are errors, which a plain conversion
    // to bool would accept.
    return EVP_DigestVerify(contexte.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
               std::size_t(signature.size()), reinterpret_cast<const unsigned char*>(message.constData()),
               std::size_t(message.size()))
        == 1;
}

} // namespace SignatureEd25519
