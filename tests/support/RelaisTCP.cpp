// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/RelaisTCP.h"

#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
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

// Passes TCP connections on the loopback between a client and a server, and cuts, silences or
// slows them on request. One thread accepts clients in accueillir; each accepted connection gets a
// thread running relier until both directions are closed, a cut applies or the relay stops. The
// setters change the rules in Etat under verrou while these threads run, so a new rule counts from
// the next bytes or client handled. Destroying Etat signals arret, which wakes the threads from
// poll, and joins them before the listening socket is closed.
bool toutEcrire(int prise, const char* octets, ssize_t nombre)
{
    while (nombre > 0) {
        // MSG_NOSIGNAL makes a vanished peer an error here; otherwise SIGPIPE would end the test
        // program. send may take fewer bytes than asked, hence the loop.
        const ssize_t ecrits = ::send(prise, octets, size_t(nombre), MSG_NOSIGNAL);
        if (ecrits <= 0)
            return false;
        octets += ecrits;
        nombre -= ecrits;
    }
    return true;
}

// Occurrences of `motif` that end in `texte` after `depuis`.
int occurrences(const QByteArray& texte, const QByteArray& motif, qsizetype depuis)
{
    int n = 0;
    // Starts far enough back to find a match split between two reads, without counting an older
    // one again. With a motif of 4 bytes and depuis 10, the search starts at 7: a match on 7 to 10
    // ends in the new bytes, one on 6 to 9 was counted before.
    for (qsizetype i = texte.indexOf(motif, std::max<qsizetype>(depuis - motif.size() + 1, 0)); i >= 0;
         i = texte.indexOf(motif, i + 1))
        ++n;
    return n;
}

} // namespace

// What the threads share. The descriptors and ports are set before the accepting thread starts and
// are then read without the lock.
struct RelaisTCP::Etat {
    int ecoute = -1;
    // Written once and never read, so it stays readable and wakes every thread that polls it,
    // however many there are.
    int arret = ::eventfd(0, EFD_CLOEXEC);
    int portCible = 0;
    int port = 0;
    std::mutex verrou;
    std::vector<std::thread> liaisons; // guarded by verrou
    std::function<bool()> coupure;     // guarded by verrou

    bool couper()
    {
        // The condition is copied under the lock but run outside it: one that calls back into the
        // relay, such as applique(), would otherwise block on verrou.
        std::function<bool()> condition;
        {
            const std::lock_guard garde(verrou);
            condition = coupure;
        }
        return condition && condition();
    }
    std::thread accueil;
    // The rules, guarded by verrou.
    QByteArray aCouper;
    int restantAvantLaCoupure = 0;
    QByteArray aTaire;
    // Set by whichever byte rule fires first, cutting or silencing, and never cleared: one relay
    // applies one of them, once.
    bool applique = false;
    // Refuses new clients after a cut on a motif, until retablir clears it.
    bool coupe = false;
    std::chrono::milliseconds filet{0};

    // Whether the bytes just added to `vus` (what the client sent on one connection, from `avant`
    // on) end the connection.
    bool couper(const QByteArray& vus, qsizetype avant)
    {
        const std::lock_guard garde(verrou);
        if (aCouper.isEmpty() || applique)
            return false;
        // The count runs over all connections together. Starting from 2, a first match leaves 1
        // and a second leaves 0, which cuts.
        restantAvantLaCoupure -= occurrences(vus, aCouper, avant);
        applique = restantAvantLaCoupure <= 0;
        coupe = applique;
        return applique;
    }

    // Whether the bytes just added to `vus` (what the server sent on one connection) silence it.
    bool taire(const QByteArray& vus, qsizetype avant)
    {
        const std::lock_guard garde(verrou);
        if (aTaire.isEmpty() || applique || occurrences(vus, aTaire, avant) == 0)
            return false;
        applique = true;
        return true;
    }

    ~Etat()
    {
        const std::uint64_t un = 1;
        (void)!::write(arret, &un, sizeof un);
        // Not joinable when ecouter failed before starting the thread. It is joined first so that
        // no more clients are accepted while the connections are being joined.
        if (accueil.joinable())
            accueil.join();
        // A connection may still start the relay of its data connection while they end.
        for (;;) {
            std::thread liaison;
            {
                const std::lock_guard garde(verrou);
                if (liaisons.empty())
                    break;
                liaison = std::move(liaisons.back());
                liaisons.pop_back();
            }
            // Joined without the lock, since the thread may need verrou to finish. The list is
            // then looked at again, because that thread may have added another.
            liaison.join();
        }
        if (ecoute >= 0)
            ::close(ecoute);
        ::close(arret);
    }

    void accueillir()
    {
        for (;;) {
            // After an EINTR the revents are still zero, so the loop simply polls again.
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
            // During a cut the client is accepted and closed at once, so it sees a connection that
            // ends rather than one left waiting in the queue.
            if (coupe) {
                ::close(client);
                continue;
            }
            // The thread now owns the client's descriptor, and relier closes it on each of its
            // ways out.
            liaisons.emplace_back([this, client] { relier(client, portCible, false); });
        }
    }

    // Whether the server's bytes are to trickle, and how long between two.
    std::chrono::milliseconds pauseDuFilet()
    {
        const std::lock_guard garde(verrou);
        return filet;
    }

    // The server's answer to EPSV names the port of a data relay that trickles, made on a free
    // port, in place of the server's own; any other bytes unchanged.
    QByteArray detournerLesDonnees(QByteArray octets)
    {
        const qsizetype debut = octets.indexOf("(|||");
        const qsizetype fin = debut < 0 ? -1 : octets.indexOf("|)", debut + 4);
        // The reply has to stand at the start of the bytes from one read, with its closing "|)"
        // among them.
        if (!octets.startsWith("229 ") || fin < 0)
            return octets;
        bool lu = false;
        const int portDesDonnees = octets.mid(debut + 4, fin - debut - 4).toInt(&lu);
        const int ecouteDesDonnees = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in adresse{AF_INET, 0, {htonl(INADDR_LOOPBACK)}, {}};
        sockaddr_in liee{};
        socklen_t taille = sizeof liee;
        // On a failure the reply goes through as it came, and the client connects straight to the
        // server's own port.
        if (!lu || ecouteDesDonnees < 0
            || ::bind(ecouteDesDonnees, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0
            || ::listen(ecouteDesDonnees, 1) != 0
            || ::getsockname(ecouteDesDonnees, reinterpret_cast<sockaddr*>(&liee), &taille) != 0) {
            if (ecouteDesDonnees >= 0)
                ::close(ecouteDesDonnees);
            return octets;
        }
        {
            const std::lock_guard garde(verrou);
            // The socket already listens before the client learns its port, so an early connection
            // waits in the queue. One client is taken within 60 seconds, then the listening socket
            // is closed.
            liaisons.emplace_back([this, ecouteDesDonnees, portDesDonnees] {
                std::array<pollfd, 2> attente{{{ecouteDesDonnees, POLLIN, 0}, {arret, POLLIN, 0}}};
                const int client = ::poll(attente.data(), attente.size(), 60'000) > 0 && attente[0].revents
                    ? ::accept4(ecouteDesDonnees, nullptr, nullptr, SOCK_CLOEXEC)
                    : -1;
                ::close(ecouteDesDonnees);
                if (client >= 0)
                    relier(client, portDesDonnees, true);
            });
        }
        // For a relay listening on 40000, "(|||2121|)" becomes "(|||40000|)"; the text around the
        // number is kept.
        return octets.left(debut + 4) + QByteArray::number(ntohs(liee.sin_port)) + octets.mid(fin);
    }

    // Writes the server's bytes to the client one at a time, `pause` apart; false once the relay
    // stops or the client is gone.
    bool goutteAGoutte(int vers, const char* octets, ssize_t nombre, std::chrono::milliseconds pause)
    {
        for (ssize_t i = 0; i < nombre; ++i) {
            if (!toutEcrire(vers, octets + i, 1))
                return false;
            pollfd arretDemande{arret, POLLIN, 0};
            // The wait on arret doubles as the pause: 0 means the time passed quietly, anything
            // else ends the writing. With a pause of 10 ms, 1000 bytes take about 10 seconds,
            // during which relier does not serve the other direction.
            if (::poll(&arretDemande, 1, int(pause.count())) != 0)
                return false;
        }
        return true;
    }

    // Passes the bytes of one connection both ways until both sides have closed; those of a data
    // connection from the server trickle when asked.
    void relier(int client, int port, bool donnees)
    {
        // Asked before connecting, so a connection refused by the condition never reaches the
        // server.
        if (couper()) {
            ::close(client);
            return;
        }
        const int serveur = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in cible{AF_INET, htons(static_cast<uint16_t>(port)), {htonl(INADDR_LOOPBACK)}, {}};
        if (serveur < 0 || ::connect(serveur, reinterpret_cast<const sockaddr*>(&cible), sizeof cible) != 0) {
            ::close(client);
            if (serveur >= 0)
                ::close(serveur);
            return;
        }
        std::array<bool, 2> ouvert{true, true}; // client to server, server to client
        std::array<char, 65536> tampon{};
        std::array<QByteArray, 2> vus; // the first bytes each way, where the rules look
        // Bounds the memory kept for each direction at about 1 MiB; a motif that comes later on
        // the connection is not noticed.
        constexpr qsizetype vusAuPlus = 1 << 20;
        bool muet = false;
        while (ouvert[0] || ouvert[1]) {
            // poll ignores a negative descriptor, so a direction that has ended no longer wakes
            // the loop.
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
                if (lus > 0 && vus[sens].size() < vusAuPlus) {
                    const qsizetype avant = vus[sens].size();
                    vus[sens].append(tampon.data(), qsizetype(lus));
                    // The cut comes before the write below, so the read that completes the motif
                    // is not passed to the server.
                    if (sens == 0 && couper(vus[sens], avant)) {
                        ::close(client);
                        ::close(serveur);
                        return;
                    }
                    if (sens == 1 && taire(vus[sens], avant))
                        muet = true;
                }
                // The server's bytes are still read and dropped, from the read holding the motif
                // onwards. Its end of stream goes on to the code below, and the client's bytes
                // still reach the server.
                if (lus > 0 && sens == 1 && muet)
                    continue;
                const std::chrono::milliseconds pause = pauseDuFilet();
                bool ecrit = lus > 0;
                if (ecrit && sens == 1 && pause.count() > 0 && donnees) {
                    ecrit = goutteAGoutte(vers, tampon.data(), lus, pause);
                } else if (ecrit && sens == 1 && pause.count() > 0) {
                    // A connection that is not a data connection keeps its speed; its replies are
                    // just searched for a data port to redirect.
                    const QByteArray reponse = detournerLesDonnees(QByteArray(tampon.data(), qsizetype(lus)));
                    ecrit = toutEcrire(vers, reponse.constData(), reponse.size());
                } else if (ecrit) {
                    ecrit = toutEcrire(vers, tampon.data(), lus);
                }
                // End of stream, a read error or a failed write closes this direction alone.
                // shutdown passes the end on to the receiver while the other direction may
                // continue.
                if (!ecrit) {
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
    ecouter(portDEcoute);
}

RelaisTCP::RelaisTCP(int portCible) : etat(std::make_unique<Etat>())
{
    etat->portCible = portCible;
    // Port 0 lets the system choose a free one, which port() then gives.
    ecouter(0);
}

void RelaisTCP::couperA(const QByteArray& motif, int fois)
{
    const std::lock_guard garde(etat->verrou);
    etat->aCouper = motif;
    // Replaces what was left of an earlier count.
    etat->restantAvantLaCoupure = fois;
}

void RelaisTCP::retablir()
{
    const std::lock_guard garde(etat->verrou);
    // Lets new clients in again; applique stays true, so the motif does not cut a second time.
    etat->coupe = false;
}

void RelaisTCP::fairePerlerLesDonnees(std::chrono::milliseconds pause)
{
    const std::lock_guard garde(etat->verrou);
    // A pause of zero turns trickling off. It must be set before the server answers EPSV, since
    // that is when the data connection is redirected.
    etat->filet = pause;
}

void RelaisTCP::taireA(const QByteArray& motif)
{
    const std::lock_guard garde(etat->verrou);
    etat->aTaire = motif;
}

bool RelaisTCP::applique() const
{
    const std::lock_guard garde(etat->verrou);
    return etat->applique;
}

void RelaisTCP::ecouter(int portDEcoute)
{
    etat->ecoute = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Allows the bind while old connections on the same port are still in TIME_WAIT.
    const int oui = 1;
    ::setsockopt(etat->ecoute, SOL_SOCKET, SO_REUSEADDR, &oui, sizeof oui);
    const sockaddr_in adresse{AF_INET, htons(static_cast<uint16_t>(portDEcoute)), {htonl(INADDR_LOOPBACK)}, {}};
    // Another test program may hold the port for a while.
    const QDeadlineTimer delai(120'000);
    while (::bind(etat->ecoute, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0) {
        // Retries for up to two minutes while the port is taken; another error gives up at once.
        // The accepting thread is then never started and port() stays 0.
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
    // The thread holds a plain pointer to Etat, which stays valid because the destructor of Etat
    // joins it.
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
    // Called from the relay's threads, so it must bear concurrent calls. It is asked for each new
    // connection and each time bytes or an end arrive, so an idle connection is not cut until
    // something moves on it.
    etat->coupure = std::move(condition);
}
