// SPDX-License-Identifier: GPL-3.0-or-later
// pictavo-service-standin: a local HTTPS stand-in of the remote service, for tests and local runs.
#include "service-standin/ServeurHttps.h"
#include "service-standin/ServiceSimule.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr const char* usage = "usage: pictavo-service-standin --cert FILE --key FILE [--port N] [--test]\n"
                              "  --port N   port on 127.0.0.1, 0 (the default) for any free one\n"
                              "  --cert     PEM certificate of the server; --key its private key\n"
                              "  --test     also serve the test controls under /test/\n"
                              "Prints \"LISTENING <port>\" on standard output once it accepts connections, and the\n"
                              "sign-in codes it would send by e-mail on standard error.\n";

struct LigneDeCommande {
    int port = 0;
    QString certificat;
    QString cle;
    bool modeTest = false;
};

// Gives nothing for any command line it can't accept, and main then prints the usage. Options come
// in any order, and a repeated one keeps its last value.
std::optional<LigneDeCommande> lire(const QStringList& arguments)
{
    LigneDeCommande ligne;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        const bool avecValeur = argument == u"--port" || argument == u"--cert" || argument == u"--key";
        // Guarantees that the at(++i) calls below stay inside the list.
        if (avecValeur && i + 1 >= arguments.size())
            return std::nullopt;
        if (argument == u"--port") {
            bool nombre = false;
            // The increment steps over the value, so the loop resumes at the next option. A failed
            // toInt returns 0, which is also a valid request for any free port, so only the flag
            // tells them apart.
            ligne.port = arguments.at(++i).toInt(&nombre);
            if (!nombre || ligne.port < 0 || ligne.port > 65535)
                return std::nullopt;
        } else if (argument == u"--cert") {
            ligne.certificat = arguments.at(++i);
        } else if (argument == u"--key") {
            ligne.cle = arguments.at(++i);
        } else if (argument == u"--test") {
            ligne.modeTest = true;
        } else {
            return std::nullopt;
        }
    }
    // Both paths are required; an option given with an empty value is refused like a missing one.
    if (ligne.certificat.isEmpty() || ligne.cle.isEmpty())
        return std::nullopt;
    return ligne;
}

} // namespace

// Exits with 2 for a bad command line, 1 when the certificate, the listening or the serving fails,
// and 0 otherwise.
int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const std::optional<LigneDeCommande> ligne = lire(arguments);
    if (!ligne) {
        std::fputs(usage, stderr);
        return 2;
    }

    ServeurHttps serveur(ligne->certificat, ligne->cle);
    if (!serveur.valide()) {
        std::fputs("pictavo-service-standin: the certificate or its key cannot be read\n", stderr);
        return 1;
    }
    // From here on port is the one to use: with --port 0, ligne->port stays 0 and would make a
    // useless address.
    const int port = serveur.lier(ligne->port);
    if (port <= 0) {
        std::fprintf(stderr, "pictavo-service-standin: cannot listen on 127.0.0.1:%d\n", ligne->port);
        return 1;
    }
    ServiceSimule::Options options;
    options.modeTest = ligne->modeTest;
    options.adresse = u"https://127.0.0.1:%1"_s.arg(port);
    // No mail leaves the machine: whoever runs the stand-in reads the codes on its error output.
    options.courrier = [](const QString& email, const QString& code) {
        std::fprintf(stderr, "sign-in code for %s: %s\n", email.toUtf8().constData(), code.toUtf8().constData());
    };
    ServiceSimule service(options);
    // Printed once the port is bound, so a program that started this one can wait for the line and
    // read the port from it. Standard output is usually buffered when it goes to a pipe, and
    // without the flush the line could stay unseen while servir runs.
    std::printf("LISTENING %d\n", port);
    std::fflush(stdout);
    return serveur.servir(service) ? 0 : 1;
}
