// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

// Takes TCP connections on a fixed loopback port and passes their bytes both ways to another
// loopback port, for a test server that must be reached on a well-known port (FTPS with implicit
// TLS on 990) while it listens on a free one. One test program at a time holds the port; the
// others wait for it.
class RelaisTCP {
public:
    RelaisTCP(int portDEcoute, int portCible);
    ~RelaisTCP();
    RelaisTCP(const RelaisTCP&) = delete;
    RelaisTCP& operator=(const RelaisTCP&) = delete;

    // Empty when it listens, otherwise why not.
    [[nodiscard]] const QString& erreur() const { return erreur_; }

private:
    struct Etat;
    std::unique_ptr<Etat> etat;
    QString erreur_;
};
