// SPDX-License-Identifier: GPL-3.0-or-later
// Uploading 200 MB over loopback FTP: our destination, then the curl command on the same server
// and the same file.
#include "Sending/Protocols/FTP.h"

#include "support/Attendre.h"
#include "support/ServeurFTPDeTest.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 taille = 200'000'000;

struct Banc {
    ServeurFTPDeTest vsftpd;
    QTemporaryDir dossier;
    QString fichier;
    QString netrc;

    Banc()
    {
        fichier = dossier.filePath(u"photo.bin"_s);
        QFile sortie(fichier);
        if (!sortie.open(QIODevice::WriteOnly))
            return;
        QByteArray bloc(1 << 20, Qt::Uninitialized);
        for (qsizetype i = 0; i < bloc.size(); ++i)
            bloc[i] = static_cast<char>((i * 2654435761u) >> 24);
        for (qint64 ecrit = 0; ecrit < taille; ecrit += bloc.size())
            sortie.write(bloc.constData(), std::min<qint64>(bloc.size(), taille - ecrit));
        // The credentials reach curl through a file, not its command line.
        netrc = dossier.filePath(u"netrc"_s);
        QFile identifiants(netrc);
        if (identifiants.open(QIODevice::WriteOnly))
            identifiants.write(u"machine 127.0.0.1 login %1 password %2\n"_s
                                   .arg(vsftpd.serveur().utilisateur, vsftpd.secrets().motDePasse)
                                   .toUtf8());
        identifiants.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
};

Banc& banc()
{
    static Banc b;
    return b;
}

void EnvoiParLaDestination(benchmark::State& etat)
{
    Banc& b = banc();
    if (!b.vsftpd.pret()) {
        etat.SkipWithError(b.vsftpd.erreur().toStdString().c_str());
        return;
    }
    for (auto _ : etat) {
        FTP ftp(b.vsftpd.serveur(), b.vsftpd.secrets());
        attendre(ftp.connecter());
        attendre(ftp.envoyer(b.fichier, u"/destination.bin"_s, 0, {}));
        attendre(ftp.deconnecter());
    }
    etat.SetBytesProcessed(etat.iterations() * taille);
}

void EnvoiParLaCommandeCurl(benchmark::State& etat)
{
    Banc& b = banc();
    if (!b.vsftpd.pret()) {
        etat.SkipWithError(b.vsftpd.erreur().toStdString().c_str());
        return;
    }
    const QString adresse = u"ftp://127.0.0.1:%1/commande.bin"_s.arg(b.vsftpd.port());
    for (auto _ : etat) {
        QProcess curl;
        curl.start(u"curl"_s, {u"-sS"_s, u"--netrc-file"_s, b.netrc, u"-T"_s, b.fichier, adresse});
        if (!curl.waitForFinished(600'000) || curl.exitCode() != 0) {
            etat.SkipWithError("curl failed");
            return;
        }
    }
    etat.SetBytesProcessed(etat.iterations() * taille);
}

BENCHMARK(EnvoiParLaDestination)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(EnvoiParLaCommandeCurl)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
