// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

class ServiceSimule;
namespace httplib {
class SSLServer;
}

// The HTTPS side of the stand-in: a TLS server on the loopback address that hands each request to
// the service's rules and sends back what they answer.
class ServeurHttps {
public:
    ServeurHttps(const QString& certificat, const QString& cle);
    ~ServeurHttps();
    ServeurHttps(const ServeurHttps&) = delete;
    ServeurHttps& operator=(const ServeurHttps&) = delete;

    // Whether the certificate and its key were read.
    [[nodiscard]] bool valide() const;
    // Binds 127.0.0.1 on `port` (0: any free port); the port bound, or -1.
    [[nodiscard]] int lier(int port);
    // Serves until the process ends.
    bool servir(ServiceSimule& service);

private:
    std::unique_ptr<httplib::SSLServer> serveur;
};
