// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/ProcessusDePair.h"

#include <QString>

// moto_server, the S3 stand-in, on a loopback port over HTTPS with a certificate of the test
// authority, and checking every request's signature against an account made at start: an IAM user
// allowed everything, with one access key.
class ServeurS3DeTest {
public:
    ServeurS3DeTest();

    // Empty when the server runs and the account is made; otherwise why not.
    [[nodiscard]] const QString& echec() const { return echec_; }
    [[nodiscard]] int port() const { return pair.port(); }
    [[nodiscard]] const QString& cleDAcces() const { return cleDAcces_; }
    [[nodiscard]] const QString& cleSecrete() const { return cleSecrete_; }
    // Makes a bucket with a request signed by the account; empty on success.
    [[nodiscard]] QString creerBucket(const QString& nom) const;

private:
    QString preparerLeCompte();

    ProcessusDePair pair;
    QString echec_;
    QString cleDAcces_;
    QString cleSecrete_;
};
