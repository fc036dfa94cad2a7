// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/CleDeSignatureDeTest.h"

#include <openssl/evp.h>

#include <stdexcept>

struct CleDeSignatureDeTest::Cle {
    EVP_PKEY* paire = nullptr;
    ~Cle() { EVP_PKEY_free(paire); }
};

CleDeSignatureDeTest::CleDeSignatureDeTest() : cle(std::make_unique<Cle>())
{
    cle->paire = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    if (cle->paire == nullptr)
        throw std::runtime_error("no Ed25519 key");
}

CleDeSignatureDeTest::~CleDeSignatureDeTest() = default;

QByteArray CleDeSignatureDeTest::publique() const
{
    QByteArray octets(32, '\0');
    std::size_t taille = std::size_t(octets.size());
    EVP_PKEY_get_raw_public_key(cle->paire, reinterpret_cast<unsigned char*>(octets.data()), &taille);
    octets.resize(qsizetype(taille));
    return octets;
}

QByteArray CleDeSignatureDeTest::signer(const QByteArray& message) const
{
    EVP_MD_CTX* contexte = EVP_MD_CTX_new();
    QByteArray signature(64, '\0');
    std::size_t taille = std::size_t(signature.size());
    if (EVP_DigestSignInit(contexte, nullptr, nullptr, nullptr, cle->paire) != 1
        || EVP_DigestSign(contexte, reinterpret_cast<unsigned char*>(signature.data()), &taille,
               reinterpret_cast<const unsigned char*>(message.constData()), std::size_t(message.size()))
            != 1)
        signature.clear();
    EVP_MD_CTX_free(contexte);
    return signature;
}
