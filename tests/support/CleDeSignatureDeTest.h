// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <memory>

// An Ed25519 key pair made for one test, that signs as the publisher of the application's builds
// does. Never stored anywhere.
class CleDeSignatureDeTest {
public:
    CleDeSignatureDeTest();
    ~CleDeSignatureDeTest();
    CleDeSignatureDeTest(const CleDeSignatureDeTest&) = delete;
    CleDeSignatureDeTest& operator=(const CleDeSignatureDeTest&) = delete;

    // The 32 raw bytes of the public key.
    [[nodiscard]] QByteArray publique() const;
    // The 64-byte signature of `message`.
    [[nodiscard]] QByteArray signer(const QByteArray& message) const;

private:
    struct Cle;
    std::unique_ptr<Cle> cle;
};
