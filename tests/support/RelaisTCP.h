// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <memory>

// Takes TCP connections on a fixed loopback port and passes their bytes both ways to another
// loopback port, for a test server that must be reached on a well-known port (FTPS with implicit
// TLS on 990) while it listens on a free one. One test program at a time holds the port; the
// others wait for it. Port 0 listens on a free port instead. The relay may also cut its
// connections when a test's condition holds, as a lost link would.
class RelaisTCP {
public:
    RelaisTCP(int portDEcoute, int portCible);
    ~RelaisTCP();
    RelaisTCP(const RelaisTCP&) = delete;
    RelaisTCP& operator=(const RelaisTCP&) = delete;

    // Empty when it listens, otherwise why not.
    [[nodiscard]] const QString& erreur() const { return erreur_; }
    // The port it listens on.
    [[nodiscard]] int port() const;
    // While `condition` holds (asked on a relay thread before any bytes are passed on, and as a
    // connection arrives), connections are closed without passing on what came; none: never.
    void couperQuand(std::function<bool()> condition);

private:
    struct Etat;
    std::unique_ptr<Etat> etat;
    QString erreur_;
};
