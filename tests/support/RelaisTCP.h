// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

// Takes TCP connections on a loopback port and passes their bytes both ways to another loopback
// port: for a test server that must be reached on a well-known port (FTPS with implicit TLS on
// 990) while it listens on a free one, or to cut a connection or silence a server at a chosen
// point of a conversation, or when a test's condition holds, as a lost link would. Port 0
// listens on a free port. One test program at a time holds a fixed port; the others wait for it.
class RelaisTCP {
public:
    RelaisTCP(int portDEcoute, int portCible);
    // On a free port of its own (port()).
    explicit RelaisTCP(int portCible);
    ~RelaisTCP();
    RelaisTCP(const RelaisTCP&) = delete;
    RelaisTCP& operator=(const RelaisTCP&) = delete;

    // Empty when it listens, otherwise why not.
    [[nodiscard]] const QString& erreur() const { return erreur_; }
    [[nodiscard]] int port() const;

    // The `fois`-th time that a client sends `motif` (counted over every connection), its
    // connection is closed both ways before those bytes go through, and every new one at once
    // until retablir(): a link cut at that point. Once only.
    void couperA(const QByteArray& motif, int fois = 1);
    // Takes connections again after a cut.
    void retablir();
    // The first time that the server sends `motif`, those bytes and everything the server sends
    // after them on that connection are kept from the client, the connection left open: a server
    // that stopped answering. Once only.
    void taireA(const QByteArray& motif);
    // From now on, what the server sends over a data connection (a listing, a download) reaches
    // the client one byte every `pause`: the server's answers to EPSV are given the port of a relay
    // of their own. Passive mode only.
    void fairePerlerLesDonnees(std::chrono::milliseconds pause);
    // Whether a rule above took effect.
    [[nodiscard]] bool applique() const;
    // While `condition` holds (asked on a relay thread before any bytes are passed on, and as a
    // connection arrives), connections are closed without passing on what came; none: never.
    void couperQuand(std::function<bool()> condition);

private:
    struct Etat;
    void ecouter(int portDEcoute);
    std::unique_ptr<Etat> etat;
    QString erreur_;
};
