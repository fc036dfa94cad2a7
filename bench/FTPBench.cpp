// SPDX-License-Identifier: GPL-3.0-or-later
// Uploading 200 MB over loopback FTP: our destination, then the curl command on the same server
// and the same file.
#include "Sending/Protocols/FTP.h"

#include "BancDEnvoi.h"
#include "FinBloquante.h"
#include "support/ServeurFTPDeTest.h"

using namespace Qt::StringLiterals;

namespace {

struct Banc {
    ServeurFTPDeTest vsftpd;
    QTemporaryDir dossier;
    QString fichier;
    QString netrc;

    Banc()
    {
        fichier = bancDEnvoi::fichierAEnvoyer(dossier);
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
        finBloquante(ftp.connecter());
        finBloquante(ftp.envoyer(b.fichier, u"/destination.bin"_s, 0, {}), 600'000);
        finBloquante(ftp.deconnecter());
    }
    etat.SetBytesProcessed(etat.iterations() * bancDEnvoi::tailleDeLEnvoi);
}

void EnvoiParLaCommandeCurl(benchmark::State& etat)
{
    Banc& b = banc();
    if (!b.vsftpd.pret()) {
        etat.SkipWithError(b.vsftpd.erreur().toStdString().c_str());
        return;
    }
    const QString adresse = u"ftp://127.0.0.1:%1/commande.bin"_s.arg(b.vsftpd.port());
    bancDEnvoi::commandeParIteration(
        etat, u"curl"_s, {u"-sS"_s, u"--netrc-file"_s, b.netrc, u"-T"_s, b.fichier, adresse});
}

BENCHMARK(EnvoiParLaDestination)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(EnvoiParLaCommandeCurl)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return bancDEnvoi::executer(argc, argv);
}
