// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Mises/EmpreinteSHA256.h"

#include <openssl/evp.h>

namespace {
// Wraps an OpenSSL digest context whose state flag turns false at the first failure, after which
// ajouter ignores its pieces and finir returns an empty array.
constexpr qsizetype tailleDuResultat = 32;
} // namespace

void EmpreinteSHA256::Liberation::operator()(evp_md_ctx_st* c) const
{
    EVP_MD_CTX_free(c);
}

EmpreinteSHA256::EmpreinteSHA256() : contexte(EVP_MD_CTX_new())
{
    valide = contexte && EVP_DigestInit_ex(contexte.get(), EVP_sha256(), nullptr) == 1;
}

EmpreinteSHA256::~EmpreinteSHA256() = default;

bool EmpreinteSHA256::ajouter(QByteArrayView octets)
{
    valide = valide && EVP_DigestUpdate(contexte.get(), octets.data(), std::size_t(octets.size())) == 1;
    return valide;
}

QByteArray EmpreinteSHA256::finir()
{
    QByteArray resultat(tailleDuResultat, '\0');
    unsigned int taille = 0;
    if (!valide || EVP_DigestFinal_ex(contexte.get(), reinterpret_cast<unsigned char*>(resultat.data()), &taille) != 1
        || qsizetype(taille) != resultat.size())
        return {};
    // The context is now finalised, so a later ajouter returns false and a second finir returns
    // empty without reaching the library.
    valide = false;
    return resultat;
}
