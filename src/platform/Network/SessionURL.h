// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Network/RequeteURL.h"
#include "platform/Network/ResultatDeTransfert.h"

#include <QString>

#include <memory>
#include <stop_token>

// The one URL session of the process: every transfer runs on one event loop of its own thread,
// which keeps the connections to each host for reuse and opens at most 24 at once to one host
// (further transfers wait for a free one). A session exists from its first use to the end of the
// process.
class SessionURL {
public:
    static constexpr long connexionsParHote = 24;

    static SessionURL& partagee();

    // Runs one transfer and waits for its end; call it from a worker thread. A stop requested
    // through `arret`, before or during the transfer, ends it at once as `annule`.
    [[nodiscard]] ResultatDeTransfert executer(const RequeteURL& requete, std::stop_token arret = {});

    // Tests only: trusts the certificate authority of this PEM file besides the system's ones,
    // for every later transfer of the process (FTP transfers included); an empty path trusts the
    // system's ones alone.
    static void faireConfianceEnTest(const QString& fichierPEM);

    SessionURL(const SessionURL&) = delete;
    SessionURL& operator=(const SessionURL&) = delete;

private:
    SessionURL();
    ~SessionURL();
    class Boucle;
    std::unique_ptr<Boucle> boucle;
};
