// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ProcessusDePair.h"

#include <gtest/gtest.h>

#include <stop_token>
#include <thread>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A server that opens its port only after `secondes`, as a Python server does on a busy machine.
QStringList serveurLent(int secondes, int port)
{
    return {u"-c"_s, u"sleep %1; exec python3 -m http.server --bind 127.0.0.1 %2"_s.arg(secondes).arg(port)};
}

// A loopback port of the test's own, on which a child process says that it has got where the test
// waits for it.
class AppelDeRetour {
public:
    AppelDeRetour()
    {
        sockaddr_in adresse{};
        adresse.sin_family = AF_INET;
        adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t taille = sizeof adresse;
        if (ecoute < 0 || ::bind(ecoute, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0
            || ::listen(ecoute, 1) != 0 || ::getsockname(ecoute, reinterpret_cast<sockaddr*>(&adresse), &taille) != 0)
            return;
        port_ = ntohs(adresse.sin_port);
    }
    ~AppelDeRetour()
    {
        if (ecoute >= 0)
            ::close(ecoute);
    }
    AppelDeRetour(const AppelDeRetour&) = delete;
    AppelDeRetour& operator=(const AppelDeRetour&) = delete;

    [[nodiscard]] int port() const { return port_; }

    // Waits for the call, at most the time a peer may take to start; true once it came.
    [[nodiscard]] bool attendre() const
    {
        pollfd attente{ecoute, POLLIN, 0};
        const auto limite
            = std::chrono::duration_cast<std::chrono::milliseconds>(ProcessusDePair::attenteDeDemarrage());
        if (::poll(&attente, 1, static_cast<int>(limite.count())) != 1)
            return false;
        const int appel = ::accept(ecoute, nullptr, nullptr);
        if (appel >= 0)
            ::close(appel);
        return appel >= 0;
    }

private:
    int ecoute = ::socket(AF_INET, SOCK_STREAM, 0);
    int port_ = 0;
};

} // namespace

TEST(APeerProcess, isWaitedForLongerThanAnUnloadedMachineTakes)
{
    // The servers once had 15 s to open their port, which a loaded machine missed.
    ProcessusDePair pair;
    const QString echec = pair.demarrer(
        u"sh"_s, [](int port) { return serveurLent(17, port); }, 120s);
    EXPECT_TRUE(echec.isEmpty()) << echec.toStdString();
    EXPECT_GT(pair.port(), 0);
}

TEST(APeerProcess, thatNeverListensFailsWithinItsWaitAndSaysWhatItPrinted)
{
    // The server that never listens tells the test once it has printed, by a connection to the
    // test's own port; the test then gives up the wait, long as it is. Python keeps what it prints
    // in a buffer when it writes to a pipe, unless told otherwise: then the message would hold
    // nothing of it.
    AppelDeRetour appel;
    ASSERT_GT(appel.port(), 0);
    std::stop_source abandon;
    std::jthread guet([&] {
        if (appel.attendre())
            abandon.request_stop();
    });
    struct Cas {
        const char* nom;
        QString script;
        QString attendu;
        QString imprime;
        bool appelle; // whether it calls back, which ends the wait
    };
    const QList<Cas> cas{
        {"still running",
            u"import socket, time; print('listening soon'); socket.create_connection(('127.0.0.1', %1)); "
            u"time.sleep(600)"_s.arg(appel.port()),
            u"did not take connections on port"_s, u"listening soon"_s, true},
        {"ended", u"import sys; print('bad option', file=sys.stderr); sys.exit(3)"_s, u"ended (exit code 3)"_s,
            u"bad option"_s, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ProcessusDePair pair;
        const QString echec = pair.demarrer(
            u"python3"_s,
            [&](int) {
                return QStringList{u"-c"_s, c.script};
            },
            ProcessusDePair::attenteDeDemarrage(), c.appelle ? abandon.get_token() : std::stop_token());
        EXPECT_TRUE(echec.contains(c.attendu)) << echec.toStdString();
        EXPECT_TRUE(echec.contains(c.imprime)) << echec.toStdString();
        EXPECT_EQ(pair.port(), 0);
    }
}
