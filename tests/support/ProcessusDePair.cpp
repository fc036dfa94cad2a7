// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ProcessusDePair.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <csignal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

sockaddr_in boucleLocale(int port)
{
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_port = htons(static_cast<uint16_t>(port));
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return adresse;
}

// A port that the system gave out just now, free when the server takes it (unless someone else
// was quicker: demarrer then tries again).
int portLibre()
{
    const int prise = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in adresse = boucleLocale(0);
    socklen_t taille = sizeof adresse;
    int port = 0;
    if (prise >= 0 && ::bind(prise, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0
        && ::getsockname(prise, reinterpret_cast<sockaddr*>(&adresse), &taille) == 0)
        port = ntohs(adresse.sin_port);
    if (prise >= 0)
        ::close(prise);
    return port;
}

bool accepte(int port)
{
    const int prise = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in adresse = boucleLocale(port);
    const bool ouvert
        = prise >= 0 && ::connect(prise, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) == 0;
    if (prise >= 0)
        ::close(prise);
    return ouvert;
}

// The parent of a process, from /proc/<pid>/stat ("pid (name) state ppid ..."; the name may hold
// spaces and parentheses, so the fields are read after the last ')').
qint64 parentDe(qint64 pid)
{
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray ligne = stat.readAll();
    const QList<QByteArray> champs = ligne.mid(ligne.lastIndexOf(')') + 1).simplified().split(' ');
    return champs.size() > 1 ? champs[1].toLongLong() : 0;
}

} // namespace

// The folder is made in /tmp rather than in $TMPDIR, which the test programs make private.
ProcessusDePair::ProcessusDePair() : dossier_(u"/tmp/pictavo-pair-XXXXXX"_s)
{
    if (dossier_.isValid())
        QFile::setPermissions(dossier_.path(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                | QFile::ReadOther | QFile::ExeOther);
}

ProcessusDePair::~ProcessusDePair()
{
    arreter();
}

QString ProcessusDePair::dossier() const
{
    return dossier_.isValid() ? dossier_.path() : QString();
}

std::chrono::milliseconds ProcessusDePair::attenteDeDemarrage()
{
    bool lu = false;
    const int secondes = qEnvironmentVariableIntValue("PICTAVO_PEER_WAIT_SECONDS", &lu);
    return std::chrono::seconds(lu && secondes > 0 ? secondes : 180);
}

QString ProcessusDePair::demarrer(const QString& programme, const std::function<QStringList(int port)>& arguments,
    std::chrono::milliseconds attente, std::stop_token abandon)
{
    const QDeadlineTimer delai(attente);
    const auto attendre = [&] { return !delai.hasExpired() && !abandon.stop_requested(); };
    QString raison = u"no free port"_s;
    for (int essai = 0; essai < 5 && attendre(); ++essai) {
        const int port = portLibre();
        if (port == 0)
            continue;
        processus.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        processus.setProcessChannelMode(QProcess::MergedChannels);
        // Python servers (moto_server) keep what they print in a buffer when it goes to a pipe.
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        environnement.insert(u"PYTHONUNBUFFERED"_s, u"1"_s);
        environnement.insert(enPlus);
        processus.setProcessEnvironment(environnement);
        processus.start(programme, arguments(port));
        if (!processus.waitForStarted(static_cast<int>(std::max<qint64>(delai.remainingTime(), 10'000))))
            return programme + u": "_s + processus.errorString();
        while (attendre() && processus.state() == QProcess::Running) {
            if (accepte(port)) {
                port_ = port;
                return {};
            }
            // Gathers what the server prints meanwhile, for the failure's message.
            if (!processus.waitForReadyRead(20))
                QThread::msleep(20);
        }
        if (processus.state() == QProcess::Running) {
            // What the server wrote last may still lie in the pipe.
            while (processus.waitForReadyRead(0)) {
            }
            const qint64 attenduMs = attente.count() - std::max<qint64>(delai.remainingTime(), 0);
            raison = programme
                + u" did not take connections on port %1 within %2 s; it printed: "_s.arg(port).arg(attenduMs / 1000)
                + QString::fromLocal8Bit(processus.readAll());
            arreter();
            return raison;
        }
        raison = programme
            + u" ended (exit code %1) before it took connections on port %2; it printed: "_s.arg(processus.exitCode())
                  .arg(port)
            + QString::fromLocal8Bit(processus.readAll());
        arreter();
    }
    return raison;
}

QList<qint64> ProcessusDePair::processusDuServeur() const
{
    const qint64 racine = processus.processId();
    if (racine <= 0)
        return {};
    // Every descendant: the server's children may have left its process group (sshd does).
    QList<qint64> tous{racine};
    bool trouve = true;
    const QStringList entrees = QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    while (trouve) {
        trouve = false;
        for (const QString& entree : entrees) {
            bool nombre = false;
            const qint64 pid = entree.toLongLong(&nombre);
            if (nombre && !tous.contains(pid) && tous.contains(parentDe(pid))) {
                tous.append(pid);
                trouve = true;
            }
        }
    }
    return tous;
}

void ProcessusDePair::signaler(int signal)
{
    for (qint64 pid : processusDuServeur())
        ::kill(static_cast<pid_t>(pid), signal);
}

void ProcessusDePair::suspendre()
{
    signaler(SIGSTOP);
}

void ProcessusDePair::reprendre()
{
    signaler(SIGCONT);
}

void ProcessusDePair::arreter()
{
    if (processus.state() == QProcess::NotRunning)
        return;
    // A stopped server cannot end on SIGTERM; its connection processes are ended with it.
    const QList<qint64> tous = processusDuServeur();
    for (qint64 pid : tous)
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    processus.waitForFinished(5000);
    port_ = 0;
}

QString executer(const QString& programme, const QStringList& arguments, QByteArray* sortie)
{
    QProcess commande;
    commande.start(programme, arguments);
    if (!commande.waitForFinished(60'000) || commande.exitStatus() != QProcess::NormalExit || commande.exitCode() != 0)
        return programme + u' ' + arguments.join(u' ') + u": "_s
            + QString::fromLocal8Bit(commande.readAllStandardError()) + commande.errorString();
    if (sortie)
        *sortie = commande.readAllStandardOutput();
    return {};
}
