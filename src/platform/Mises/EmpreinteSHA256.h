// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

struct evp_md_ctx_st;

// The SHA-256 of bytes given piece by piece, as they arrive, so that a large download is hashed
// without being held whole.
class EmpreinteSHA256 {
public:
    EmpreinteSHA256();
    ~EmpreinteSHA256();
    EmpreinteSHA256(const EmpreinteSHA256&) = delete;
    EmpreinteSHA256& operator=(const EmpreinteSHA256&) = delete;

    // False once the library failed; the pieces after are ignored.
    bool ajouter(QByteArrayView octets);
    // The 32 bytes of the hash of every piece given; empty when the library failed. Once only.
    [[nodiscard]] QByteArray finir();

private:
    struct Liberation {
        void operator()(evp_md_ctx_st* contexte) const;
    };
    std::unique_ptr<evp_md_ctx_st, Liberation> contexte;
    bool valide = false;
};
