// SPDX-License-Identifier: GPL-3.0-or-later
// Uploading 200 MB over loopback SFTP: OpenSSH's sftp command first, then our destination on the
// same server and the same file. Each wait sleeps until the upload says it ended. Both report the
// processor time spent on the client's side (ours: this process; sftp's: the command and the ssh
// it runs), and ours reports its throughput and processor time against sftp's.
#include "Sending/Protocols/SFTP.h"

#include "BancDEnvoi.h"
#include "FinBloquante.h"
#include "support/ServeurSSHDeTest.h"

#include <chrono>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

struct Banc {
    ServeurSSHDeTest sshd;
    QTemporaryDir dossier;
    QString fichier;
    QString cle;
    // What the sftp command took per upload, once it ran: wall and processor seconds.
    double tempsDeSftp = 0;
    double processeurDeSftp = 0;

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

// User and system seconds of this process (RUSAGE_SELF) or of its children waited for.
double processeur(int qui)
{
    rusage usage{};
    ::getrusage(qui, &usage);
    const auto secondes = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return secondes(usage.ru_utime) + secondes(usage.ru_stime);
}

double maintenant()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Processor seconds per upload, and the share of one core they make of the wall time.
void compterLeProcesseur(benchmark::State& etat, double processeurTotal, double tempsTotal)
{
    const double iterations = double(std::max<benchmark::IterationCount>(etat.iterations(), 1));
    etat.counters["cpu_s"] = processeurTotal / iterations;
    etat.counters["cpu_cores"] = tempsTotal > 0 ? processeurTotal / tempsTotal : 0;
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
    const double processeurAvant = processeur(RUSAGE_CHILDREN);
    const double debut = maintenant();
    bancDEnvoi::commandeParIteration(etat, u"sftp"_s,
        {u"-q"_s, u"-i"_s, b.dossier.filePath(u"cle"_s), u"-o"_s, u"StrictHostKeyChecking=no"_s, u"-o"_s,
            u"UserKnownHostsFile=/dev/null"_s, u"-P"_s, QString::number(b.sshd.port()), u"-b"_s, lot,
            b.sshd.utilisateur() + u"@127.0.0.1"_s});
    const double temps = maintenant() - debut;
    const double processeurTotal = processeur(RUSAGE_CHILDREN) - processeurAvant;
    compterLeProcesseur(etat, processeurTotal, temps);
    if (etat.iterations() > 0) {
        b.tempsDeSftp = temps / double(etat.iterations());
        b.processeurDeSftp = processeurTotal / double(etat.iterations());
    }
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
    const double processeurAvant = processeur(RUSAGE_SELF);
    const double debut = maintenant();
    for (auto _ : etat) {
        SFTP sftp(serveur, SecretsDuServeur{{}, b.cle, {}});
        finBloquante(sftp.connecter());
        finBloquante(sftp.envoyer(b.fichier, u"destination.bin"_s, 0, {}), 600000);
        finBloquante(sftp.deconnecter());
    }
    const double temps = maintenant() - debut;
    const double processeurTotal = processeur(RUSAGE_SELF) - processeurAvant;
    etat.SetBytesProcessed(etat.iterations() * bancDEnvoi::tailleDeLEnvoi);
    compterLeProcesseur(etat, processeurTotal, temps);
    // Against the sftp command's run just before: its throughput in percent, its processor time
    // as a multiple.
    if (b.tempsDeSftp > 0 && b.processeurDeSftp > 0 && etat.iterations() > 0) {
        const double iterations = double(etat.iterations());
        etat.counters["throughput_pct_of_sftp"] = 100 * b.tempsDeSftp / (temps / iterations);
        etat.counters["cpu_x_sftp"] = (processeurTotal / iterations) / b.processeurDeSftp;
    }
}

BENCHMARK(EnvoiParLaCommandeSftp)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(EnvoiParLaDestination)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return bancDEnvoi::executer(argc, argv);
}
