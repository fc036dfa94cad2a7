// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ServeurSSHDeTest.h"
#include "support/CheminsDesTests.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Prepares and runs an sshd that offers SFTP alone, and gives tests the means to fill its folder
// and add keys. `preparer` makes the account, served folder, host key and configuration, and the
// constructor starts sshd only if that returned no error. Afterwards the methods work through
// files in the process's folder: `nouvelleCle` extends the list of allowed keys that sshd consults
// at log-in, `deposer` writes below the served folder, and `journal` reads the log. `erreur_`
// holds the first failure, so a test should check `pret` before using the rest.
const QString sshKeygen = u"ssh-keygen"_s;

// True only if the file opened and took the whole content. Empty content counts as success and
// still creates the file.
bool ecrire(const QString& chemin, const QByteArray& contenu, QIODevice::OpenMode mode = QIODevice::WriteOnly)
{
    QFile fichier(chemin);
    return fichier.open(mode) && fichier.write(contenu) == contenu.size();
}

// An unreadable file gives an empty string, the same as an empty file.
QString lire(const QString& chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? QString::fromUtf8(fichier.readAll()) : QString();
}

} // namespace

ServeurSSHDeTest::ServeurSSHDeTest(Algorithmes algorithmes, const QString& refusees)
{
    erreur_ = preparer(algorithmes, refusees);
    if (!erreur_.isEmpty())
        return;
    const QString dossier = processus.dossier();
    erreur_ = processus.demarrer(u"/usr/sbin/sshd"_s, [&](int port) {
        // With -D sshd stays in the foreground, so it remains the process that was started and can
        // be suspended or ended. The port is passed with -o because the configuration file is
        // written before it is known.
        return QStringList{u"-D"_s, u"-f"_s, dossier + u"/sshd_config"_s, u"-E"_s, dossier + u"/sshd.log"_s, u"-o"_s,
            u"Port=%1"_s.arg(port)};
    });
}

// Returns an empty string on success, otherwise the reason. The account is settled first, because
// the folder's owner and the configuration both depend on it.
QString ServeurSSHDeTest::preparer(Algorithmes algorithmes, const QString& refusees)
{
    const QString dossier = processus.dossier();
    if (dossier.isEmpty())
        return u"no folder for sshd"_s;
    if (!QFile::exists(u"/usr/sbin/sshd"_s))
        return u"sshd is not installed (package openssh-server)"_s;
    const bool racine = ::geteuid() == 0;
    if (racine) {
        // sshd refuses to start as root without its privilege-separation folder, which only the
        // system's service start makes.
        QDir().mkpath(u"/run/sshd"_s);
        QByteArray secret;
        if (QString e = executer(u"bash"_s, {QString::fromUtf8(CheminsDesTests::scriptDesComptes())}, &secret);
            !e.isEmpty())
            return e;
        utilisateur_ = u"pictavo-test"_s;
        // The script's output is the password; trimming removes the line end.
        motDePasse_ = QString::fromUtf8(secret.trimmed());
    } else {
        // motDePasse_ stays empty here, which turns PasswordAuthentication off in the
        // configuration below.
        utilisateur_ = qEnvironmentVariable("USER");
    }

    const QString depot = this->depot();
    if (!QDir().mkpath(depot))
        return u"cannot make "_s + depot;
    if (racine) {
        // The folder was just made by root, so the account could not write to it. The colon with
        // nothing after it also sets the account's login group.
        if (QString e = executer(u"chown"_s, {utilisateur_ + u":"_s, depot}); !e.isEmpty())
            return e;
    }

    const bool anciens = algorithmes == Algorithmes::anciens;
    // empreinteSelonSshKeygen() finds this key by its "hote_" prefix, so the two must change
    // together.
    const QString cleDHote = dossier + (anciens ? u"/hote_rsa"_s : u"/hote_ed25519"_s);
    const QStringList type
        = anciens ? QStringList{u"-t"_s, u"rsa"_s, u"-b"_s, u"2048"_s} : QStringList{u"-t"_s, u"ed25519"_s};
    // The empty -N gives a key without a passphrase and keeps ssh-keygen from asking for one.
    if (QString e
        = executer(sshKeygen, type + QStringList{u"-q"_s, u"-N"_s, QString(), u"-C"_s, QString(), u"-f"_s, cleDHote});
        !e.isEmpty())
        return e;
    if (!ecrire(dossier + u"/authorized_keys"_s, {}))
        return u"cannot write authorized_keys"_s;

    // ForceCommand turns any session into SFTP starting in the served folder. StrictModes is off
    // because the key list lies in the test's folder, whose owner and modes sshd would otherwise
    // check. With `refusees` set to "remove", that line ends in " -P remove"; when empty, nothing
    // is added.
    QByteArray configuration = u"ListenAddress 127.0.0.1\n"
                               u"HostKey %1\n"
                               u"PidFile none\n"
                               u"AuthorizedKeysFile %2/authorized_keys\n"
                               u"StrictModes no\n"
                               u"UsePAM no\n"
                               u"PasswordAuthentication %3\n"
                               u"KbdInteractiveAuthentication no\n"
                               u"PermitRootLogin no\n"
                               u"AllowUsers %4\n"
                               u"MaxStartups 100\n"
                               u"MaxAuthTries 20\n"
                               u"Subsystem sftp internal-sftp\n"
                               u"ForceCommand internal-sftp -d %5%6\n"
                               u"LogLevel INFO\n"_s
                                   .arg(cleDHote, dossier, motDePasse_.isEmpty() ? u"no"_s : u"yes"_s, utilisateur_,
                                       depot, refusees.isEmpty() ? QString() : u" -P "_s + refusees)
                                   .toUtf8();
    // These lists replace sshd's defaults instead of adding to them, so a client without these
    // algorithms cannot connect. "ssh-rsa" needs the RSA host key made above.
    if (anciens)
        configuration += "KexAlgorithms diffie-hellman-group14-sha1\nHostKeyAlgorithms ssh-rsa\nCiphers aes128-ctr\n";
    if (!ecrire(dossier + u"/sshd_config"_s, configuration))
        return u"cannot write sshd_config"_s;
    return {};
}

QString ServeurSSHDeTest::depot() const
{
    return processus.dossier() + u"/depot"_s;
}

ServeurDEnvoi ServeurSSHDeTest::serveur() const
{
    ServeurDEnvoi serveur;
    serveur.protocole = ProtocoleDEnvoi::sftp;
    serveur.adresse = u"127.0.0.1"_s;
    serveur.port = port();
    serveur.utilisateur = utilisateur();
    serveur.cheminDistant = depot();
    return serveur;
}

bool ServeurSSHDeTest::deposer(const QString& relatif, const QByteArray& contenu)
{
    const QString chemin = depot() + u'/' + relatif;
    // Null and empty differ: QByteArray() makes a folder at the path itself, while QByteArray("")
    // makes an empty file inside its parent.
    const QString dossier = contenu.isNull() ? chemin : QFileInfo(chemin).path();
    if (!QDir().mkpath(dossier) || (!contenu.isNull() && !ecrire(chemin, contenu)))
        return false;
    const passwd* compte = ::getpwnam(utilisateur_.toLocal8Bit().constData());
    if (compte == nullptr)
        return false;
    // Every level from the served folder down, so that the account may write there too.
    for (QString niveau = chemin; niveau.startsWith(depot() + u'/'); niveau = QFileInfo(niveau).path()) {
        // For "a/b.jpg" this changes b.jpg, then a, and ends at the served folder, whose path
        // lacks the trailing slash tested for.
        if (::chown(QFile::encodeName(niveau).constData(), compte->pw_uid, compte->pw_gid) != 0)
            return false;
    }
    return true;
}

QString ServeurSSHDeTest::nouvelleCle(const QString& type, const QString& phrase)
{
    // The counter keeps names apart, as in client1_rsa and client2_rsa; ssh-keygen would ask
    // before overwriting an existing file.
    const QString fichier = processus.dossier() + u"/client%1_%2"_s.arg(++cles).arg(type);
    QStringList arguments{u"-q"_s, u"-t"_s, type, u"-N"_s, phrase, u"-C"_s, QString(), u"-f"_s, fichier};
    if (type == u"rsa"_s)
        arguments << u"-b"_s << u"2048"_s;
    if (!executer(sshKeygen, arguments).isEmpty())
        return {};
    QFile publique(fichier + u".pub"_s);
    // Appending keeps the earlier keys valid. A .pub file is one line with its line end, so the
    // list stays one key per line.
    if (!publique.open(QIODevice::ReadOnly)
        || !ecrire(processus.dossier() + u"/authorized_keys"_s, publique.readAll(), QIODevice::Append))
        return {};
    return lire(fichier);
}

QString ServeurSSHDeTest::empreinteSelonSshKeygen() const
{
    // `preparer` makes a single host key, so the first match is the one sshd presents.
    const QStringList cles = QDir(processus.dossier()).entryList({u"hote_*.pub"_s});
    QByteArray sortie;
    if (cles.isEmpty()
        || !executer(
            sshKeygen, {u"-l"_s, u"-E"_s, u"sha256"_s, u"-f"_s, processus.dossier() + u'/' + cles.first()}, &sortie)
                .isEmpty())
        return {};
    // "256 SHA256:... comment (ED25519)"
    return QString::fromUtf8(sortie).section(u' ', 1, 1);
}

QString ServeurSSHDeTest::journal() const
{
    return lire(processus.dossier() + u"/sshd.log"_s);
}
