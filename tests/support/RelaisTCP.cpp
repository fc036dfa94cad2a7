// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/RelaisTCP.h"

#include <QDeadlineTimer>
#include <QThread>

#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

bool toutEcrire(int prise, const char* octets, ssize_t nombre)
{
    while (nombre > 0) {
        const ssize_t ecrits = ::send(prise, octets, size_t(nombre), MSG_NOSIGNAL);
        if (ecrits <= 0)
            return false;
        octets += ecrits;
        nombre -= ecrits;
    }
    return true;
}

} // namespace

struct RelaisTCP::Etat {
    int ecoute = -1;
    int arret = ::eventfd(0, EFD_CLOEXEC);
    int portCible = 0;
    int port = 0;
    std::mutex verrou;
    std::vector<std::thread> liaisons; // guarded by verrou
    std::function<bool()> coupure;     // guarded by verrou

    bool couper()
    {
        std::function<bool()> condition;
        {
            const std::lock_guard garde(verrou);
            condition = coupure;
        }
        return condition && condition();
    }
    std::thread accueil;

    ~Etat()
    {
        const std::uint64_t un = 1;
        (void)!::write(arret, &un, sizeof un);
        if (accueil.joinable())
            accueil.join();
        for (std::thread& liaison : liaisons)
            liaison.join();
        if (ecoute >= 0)
            ::close(ecoute);
        ::close(arret);
    }

    void accueillir()
    {
        for (;;) {
            std::array<pollfd, 2> attente{{{ecoute, POLLIN, 0}, {arret, POLLIN, 0}}};
            if (::poll(attente.data(), attente.size(), -1) < 0 && errno != EINTR)
                return;
            if (attente[1].revents)
                return;
            if (!attente[0].revents)
                continue;
            const int client = ::accept4(ecoute, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            const std::lock_guard garde(verrou);
            liaisons.emplace_back([this, client] { relier(client); });
        }
    }

    // Passes the bytes of one connection both ways until both sides have closed.
    void relier(int client)
    {
        if (couper()) {
            ::close(client);
            return;
        }
        const int serveur = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in cible{AF_INET, htons(static_cast<uint16_t>(portCible)), {htonl(INADDR_LOOPBACK)}, {}};
        if (serveur < 0 || ::connect(serveur, reinterpret_cast<const sockaddr*>(&cible), sizeof cible) != 0) {
            ::close(client);
            if (serveur >= 0)
                ::close(serveur);
            return;
        }
        std::array<bool, 2> ouvert{true, true}; // client to server, server to client
        std::array<char, 65536> tampon{};
        while (ouvert[0] || ouvert[1]) {
            std::array<pollfd, 3> attente{
                {{ouvert[0] ? client : -1, POLLIN, 0}, {ouvert[1] ? serveur : -1, POLLIN, 0}, {arret, POLLIN, 0}}};
            if (::poll(attente.data(), attente.size(), -1) < 0 && errno != EINTR)
                break;
            if (attente[2].revents)
                break;
            for (int sens = 0; sens < 2; ++sens) {
                if (!attente[sens].revents)
                    continue;
                const int depuis = sens == 0 ? client : serveur;
                const int vers = sens == 0 ? serveur : client;
                if (couper()) {
                    ouvert = {false, false};
                    break;
                }
                const ssize_t lus = ::recv(depuis, tampon.data(), tampon.size(), 0);
                if (lus <= 0 || !toutEcrire(vers, tampon.data(), lus)) {
                    ouvert[sens] = false;
                    ::shutdown(vers, SHUT_WR);
                }
            }
        }
        ::close(client);
        ::close(serveur);
    }
};

RelaisTCP::RelaisTCP(int portDEcoute, int portCible) : etat(std::make_unique<Etat>())
{
    etat->portCible = portCible;
    etat->ecoute = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int oui = 1;
    ::setsockopt(etat->ecoute, SOL_SOCKET, SO_REUSEADDR, &oui, sizeof oui);
    const sockaddr_in adresse{AF_INET, htons(static_cast<uint16_t>(portDEcoute)), {htonl(INADDR_LOOPBACK)}, {}};
    // Another test program may hold the port for a while.
    const QDeadlineTimer delai(120'000);
    while (::bind(etat->ecoute, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0) {
        if (errno != EADDRINUSE || delai.hasExpired()) {
            erreur_ = u"port %1: %2"_s.arg(portDEcoute).arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        QThread::msleep(50);
    }
    sockaddr_in lie{};
    socklen_t longueur = sizeof lie;
    if (::listen(etat->ecoute, 16) != 0
        || ::getsockname(etat->ecoute, reinterpret_cast<sockaddr*>(&lie), &longueur) != 0) {
        erreur_ = u"listen: "_s + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    etat->port = ntohs(lie.sin_port);
    etat->accueil = std::thread([e = etat.get()] { e->accueillir(); });
}

RelaisTCP::~RelaisTCP() = default;

int RelaisTCP::port() const
{
    return etat->port;
}

void RelaisTCP::couperQuand(std::function<bool()> condition)
{
    const std::lock_guard garde(etat->verrou);
    etat->coupure = std::move(condition);
}
