// SPDX-License-Identifier: GPL-3.0-or-later
// Uploading 200 MB over loopback SFTP: our destination, then OpenSSH's sftp command on the same
// server and the same file. Each wait sleeps until the upload says it ended.
#include "Sending/Protocols/SFTP.h"

#include "BancDEnvoi.h"
#include "FinBloquante.h"
#include "support/ServeurSSHDeTest.h"

using namespace Qt::StringLiterals;

namespace {

struct Banc {
    ServeurSSHDeTest sshd;
    QTemporaryDir dossier;
    QString fichier;
    QString cle;

    Banc()
    {
        fichier = bancDEnvoi::fichierAEnvoyer(dossier);
        cle = sshd.nouvelleCle(u"ed25519"_s);
        QFile fichierCle(dossier.filePath(u"cle"_s));
        if (fichierCle.open(QIODevice::WriteOnly))
            fichierCle.write(cle.toUtf8());
        fichierCle.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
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
    if (!b.sshd.pret()) {
        etat.SkipWithError(b.sshd.erreur().toStdString().c_str());
        return;
    }
    ServeurDEnvoi serveur;
    serveur.adresse = u"127.0.0.1"_s;
    serveur.port = b.sshd.port();
    serveur.utilisateur = b.sshd.utilisateur();
    serveur.authentificationParCle = true;
    for (auto _ : etat) {
        SFTP sftp(serveur, SecretsDuServeur{{}, b.cle, {}});
        finBloquante(sftp.connecter());
        finBloquante(sftp.envoyer(b.fichier, u"destination.bin"_s, 0, {}), 600000);
        finBloquante(sftp.deconnecter());
    }
    etat.SetBytesProcessed(etat.iterations() * bancDEnvoi::tailleDeLEnvoi);
}

void EnvoiParLaCommandeSftp(benchmark::State& etat)
{
    Banc& b = banc();
    if (!b.sshd.pret()) {
        etat.SkipWithError(b.sshd.erreur().toStdString().c_str());
        return;
    }
    const QString lot = b.dossier.filePath(u"lot"_s);
    QFile fichierLot(lot);
    if (fichierLot.open(QIODevice::WriteOnly))
        fichierLot.write(u"put %1 commande.bin\n"_s.arg(b.fichier).toUtf8());
    fichierLot.close();
    bancDEnvoi::commandeParIteration(etat, u"sftp"_s,
        {u"-q"_s, u"-i"_s, b.dossier.filePath(u"cle"_s), u"-o"_s, u"StrictHostKeyChecking=no"_s, u"-o"_s,
            u"UserKnownHostsFile=/dev/null"_s, u"-P"_s, QString::number(b.sshd.port()), u"-b"_s, lot,
            b.sshd.utilisateur() + u"@127.0.0.1"_s});
}

BENCHMARK(EnvoiParLaDestination)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(EnvoiParLaCommandeSftp)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return bancDEnvoi::executer(argc, argv);
}
