// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ExiftoolOuvert.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace ExiftoolOuvert {

namespace {

using Horloge = std::chrono::steady_clock;
constexpr std::chrono::seconds delai{60};

void fermer(int& descripteur)
{
    if (descripteur >= 0)
        ::close(descripteur);
    descripteur = -1;
}

// The exiftool of the program. Its standard input is one end of a socket rather than a pipe, so
// that writing to an exiftool that has ended gives an error (MSG_NOSIGNAL) instead of SIGPIPE.
class Processus {
public:
    Processus() = default;
    Processus(const Processus&) = delete;
    Processus& operator=(const Processus&) = delete;
    ~Processus() { arreter(); }

    Resultat executer(const QByteArray& commande, const QByteArray& finDeSortie, const QByteArray& finDErreurs)
    {
        if (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) != 0) {
            pid_ = -1; // ended since the last call (it ends with the thread that started it)
            arreter();
        }
        if (pid_ < 0) {
            if (const QByteArray echec = demarrer(); !echec.isEmpty())
                return {{}, echec, -1};
        }
        Resultat resultat;
        if (!ecrire(commande)) {
            arreter();
            return {{}, "exiftool no longer reads its arguments", -1};
        }
        const Horloge::time_point fin = Horloge::now() + delai;
        while (!resultat.sortie.endsWith(finDeSortie) || !resultat.erreurs.endsWith(finDErreurs)) {
            pollfd attentes[]{{sortie_, POLLIN, 0}, {erreurs_, POLLIN, 0}};
            const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(fin - Horloge::now()).count();
            const int pretes = reste > 0 ? ::poll(attentes, 2, int(reste)) : 0;
            if (pretes < 0 && errno == EINTR)
                continue;
            if (pretes <= 0) {
                arreter();
                resultat.erreurs
                    += pretes == 0 ? "exiftool did not answer within a minute" : "exiftool could not be waited for";
                resultat.etat = -1;
                return resultat;
            }
            for (int i = 0; i < 2; ++i) {
                if (attentes[i].revents == 0)
                    continue;
                char morceau[65536];
                const ssize_t lu = ::read(attentes[i].fd, morceau, sizeof morceau);
                if (lu <= 0 && !(lu < 0 && errno == EINTR)) {
                    arreter();
                    resultat.erreurs += "exiftool ended during the command";
                    resultat.etat = -1;
                    return resultat;
                }
                if (lu > 0)
                    (i == 0 ? resultat.sortie : resultat.erreurs).append(morceau, lu);
            }
        }
        resultat.erreurs.chop(finDErreurs.size());
        return resultat;
    }

private:
    QByteArray demarrer()
    {
        const QByteArray chemin = QFile::encodeName(QStandardPaths::findExecutable(u"exiftool"_s));
        if (chemin.isEmpty())
            return "exiftool is not installed";
        int entree[2], sortie[2], erreurs[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, entree) != 0)
            return "no socket for exiftool";
        if (::pipe2(sortie, O_CLOEXEC) != 0) {
            ::close(entree[0]);
            ::close(entree[1]);
            return "no pipe for exiftool";
        }
        if (::pipe2(erreurs, O_CLOEXEC) != 0) {
            for (const int descripteur : {entree[0], entree[1], sortie[0], sortie[1]})
                ::close(descripteur);
            return "no pipe for exiftool";
        }
        // Everything the child needs is made before fork(): only async-signal-safe calls follow it.
        QByteArray nom = "exiftool", option = "-stay_open", vrai = "True", fichier = "-@", tiret = "-";
        char* arguments[] = {nom.data(), option.data(), vrai.data(), fichier.data(), tiret.data(), nullptr};
        const pid_t parent = ::getpid();
        const pid_t pid = ::fork();
        if (pid == 0) {
            // exiftool waits for arguments forever, even at the end of its input: it goes with us.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)
                ::_exit(127);
            ::dup2(entree[1], STDIN_FILENO);
            ::dup2(sortie[1], STDOUT_FILENO);
            ::dup2(erreurs[1], STDERR_FILENO);
            ::close_range(3, ~0U, 0);
            ::execv(chemin.constData(), arguments);
            ::_exit(127);
        }
        ::close(entree[1]);
        ::close(sortie[1]);
        ::close(erreurs[1]);
        entree_ = entree[0];
        sortie_ = sortie[0];
        erreurs_ = erreurs[0];
        if (pid < 0) {
            arreter();
            return "exiftool could not be started";
        }
        pid_ = pid;
        return {};
    }

    bool ecrire(const QByteArray& octets)
    {
        qsizetype ecrits = 0;
        while (ecrits < octets.size()) {
            const ssize_t n
                = ::send(entree_, octets.constData() + ecrits, size_t(octets.size() - ecrits), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            ecrits += n;
        }
        return true;
    }

    // Asks exiftool to end, and stops it when it has not within two seconds.
    void arreter()
    {
        if (pid_ > 0) {
            ecrire("-stay_open\nFalse\n");
            fermer(entree_);
            const Horloge::time_point fin = Horloge::now() + std::chrono::seconds(2);
            while (::waitpid(pid_, nullptr, WNOHANG) == 0) {
                if (Horloge::now() > fin) {
                    ::kill(pid_, SIGKILL);
                    ::waitpid(pid_, nullptr, 0);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            pid_ = -1;
        }
        fermer(entree_);
        fermer(sortie_);
        fermer(erreurs_);
    }

    pid_t pid_ = -1;
    int entree_ = -1;
    int sortie_ = -1;
    int erreurs_ = -1;
};

// How an argument is written as one line of exiftool's argument file; empty when it cannot be.
std::optional<QByteArray> ligne(const QString& argument)
{
    const QByteArray octets = QFile::encodeName(argument);
    // A line is taken as it stands unless it is empty, a comment, starts with white space, or is a tag
    // assignment with white space around its "=" (exiftool removes it); nothing but its end of line
    // is removed from it.
    static const QRegularExpression assignation(uR"(^-[^\s=]+(\s+[-+<]?=|= ))"_s);
    const bool telle = !octets.isEmpty() && !octets.contains('\n') && !octets.contains('\r') && octets[0] != '#'
        && !QChar::isSpace(uchar(octets[0])) && !assignation.match(argument).hasMatch();
    if (telle)
        return octets;
    // Else as a C string, whose reading escapes the "$" and "@" it holds.
    if (octets.contains('$') || octets.contains('@'))
        return std::nullopt;
    QByteArray echappee = "#[CSTR]";
    for (const char c : octets) {
        if (c == '\\')
            echappee += "\\\\";
        else if (c == '\n')
            echappee += "\\n";
        else if (c == '\r')
            echappee += "\\r";
        else
            echappee += c;
    }
    return echappee;
}

} // namespace

std::optional<Resultat> executer(const QStringList& arguments)
{
    QByteArray commande;
    for (const QString& argument : arguments) {
        const std::optional<QByteArray> lue = ligne(argument);
        if (!lue)
            return std::nullopt;
        commande += *lue + '\n';
    }
    static std::mutex verrou;
    static Processus processus;
    static unsigned numero = 0;
    const std::lock_guard garde(verrou);
    // The status and the two ends are told apart by the command's number.
    const QByteArray n = QByteArray::number(++numero);
    const QByteArray statut = "{statut" + n + ' ';
    commande += "-echo3\n" + statut + "${status}}\n-echo4\n{fin" + n + "}\n-execute" + n + '\n';
    Resultat resultat = processus.executer(commande, "}\n{ready" + n + "}\n", "{fin" + n + "}\n");
    if (resultat.etat < 0)
        return resultat;
    const qsizetype debut = resultat.sortie.lastIndexOf(statut);
    if (debut < 0)
        return Resultat{resultat.sortie, resultat.erreurs + "exiftool gave no status", -1};
    bool lu = false;
    const QByteArray reste = resultat.sortie.mid(debut + statut.size());
    resultat.etat = reste.left(reste.indexOf('}')).toInt(&lu);
    resultat.sortie.truncate(debut);
    if (!lu)
        resultat.etat = -1;
    return resultat;
}

} // namespace ExiftoolOuvert
