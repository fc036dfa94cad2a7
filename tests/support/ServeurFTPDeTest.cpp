// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ServeurFTPDeTest.h"
#include "support/CheminsDesTests.h"

#include "support/AutoriteDeTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The account whose rights the sessions take: vsftpd's package makes it, with a home folder
// (vsftpd refuses an account without one, as the throw-away ones are).
constexpr const char* compteDuServeur = "ftp";

// Fails when the system has no such account or when the caller may not change owners, which takes
// root.
bool donnerAuCompteDuServeur(const QString& chemin)
{
    const passwd* compte = ::getpwnam(compteDuServeur);
    return compte && ::chown(QFile::encodeName(chemin).constData(), compte->pw_uid, compte->pw_gid) == 0;
}

// The password of a throw-away account, made on first use.
QString compteJetable(const QString& nom, QString& motDePasse)
{
    // The script's standard output is the password, trimmed of its line end. The return value is
    // the failure text, empty on success, and the password comes back through motDePasse.
    QByteArray sortie;
    const QString echec = executer(u"bash"_s, {QString::fromUtf8(CheminsDesTests::scriptDesComptes()), nom}, &sortie);
    motDePasse = QString::fromUtf8(sortie).trimmed();
    return echec;
}

} // namespace

ServeurFTPDeTest::ServeurFTPDeTest(Chiffrement chiffrement, Certificat certificat, Renommage renommage)
    : chiffrement_(chiffrement)
{
    // The preparation runs to its end inside the constructor; its result is what pret() and
    // erreur() report.
    erreur_ = preparer(chiffrement, certificat, renommage);
}

// Prepares folders, accounts, certificate and configuration in that order, then starts vsftpd, and
// last the relay if one is needed. Returns an empty string on success, or the reason of the first
// step that failed.
QString ServeurFTPDeTest::preparer(Chiffrement chiffrement, Certificat certificat, Renommage renommage)
{
    if (::geteuid() != 0)
        return u"vsftpd and the throw-away accounts need root"_s;
    const QString dossier = processus.dossier();
    if (dossier.isEmpty() || !QDir(dossier).mkpath(u"depot"_s) || !QDir(dossier).mkpath(u"vide"_s)
        || !QDir(dossier).mkpath(u"comptes"_s) || !donnerAuCompteDuServeur(depot()))
        return u"the server's folder could not be made"_s;

    utilisateur_ = u"pictavo-test"_s;
    lecteur_ = u"pictavo-test-ro"_s;
    // Both calls run while the list is built, before the loop looks at either result. So the
    // second account is attempted even if the first failed, and the first failure is the one
    // returned.
    for (const QString& echec :
        {compteJetable(utilisateur_, motDePasse_), compteJetable(lecteur_, motDePasseDuLecteur_)}) {
        if (!echec.isEmpty())
            return echec;
    }
    // Settings of one account, read after log-in.
    QFile lecteur(dossier + u"/comptes/"_s + lecteur_);
    // vsftpd looks in user_config_dir for a file named after the account; its write_enable
    // overrides the general one set below, for this account alone.
    if (!lecteur.open(QIODevice::WriteOnly) || lecteur.write("write_enable=NO\n") < 0)
        return u"the read-only account's settings could not be written"_s;
    lecteur.close();

    if (AutoriteDeTest::dossier().isEmpty())
        return u"the test certificate authority could not be made"_s;
    QString certificatPEM = AutoriteDeTest::dossier() + u"/server.pem"_s;
    QString clePEM = AutoriteDeTest::dossier() + u"/server.key"_s;
    // The self-signed certificate carries the names and addresses clients use, so a client that
    // checks it has the unknown signer to object to, not a wrong name.
    if (certificat == Certificat::etranger) {
        certificatPEM = dossier + u"/etranger.pem"_s;
        clePEM = dossier + u"/etranger.key"_s;
        const QString echec = executer(u"openssl"_s,
            {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-days"_s, u"2"_s, u"-subj"_s,
                u"/CN=localhost"_s, u"-addext"_s, u"subjectAltName=DNS:localhost,IP:127.0.0.1,IP:::1"_s, u"-keyout"_s,
                clePEM, u"-out"_s, certificatPEM});
        if (!echec.isEmpty())
            return echec;
    }

    // With background=NO vsftpd stays the process that was started instead of detaching from it.
    // The listening port is missing here because it is known only when the server starts.
    QStringList reglages{
        u"listen=YES"_s,
        u"listen_ipv6=NO"_s,
        u"listen_address=127.0.0.1"_s,
        u"background=NO"_s,
        u"anonymous_enable=NO"_s,
        u"local_enable=YES"_s,
        u"write_enable=YES"_s,
        u"local_umask=022"_s,
        // The log-in is checked against the local accounts; the sessions then run as "ftp",
        // locked into the served folder.
        u"guest_enable=YES"_s,
        u"guest_username="_s + QString::fromLatin1(compteDuServeur),
        u"virtual_use_local_privs=YES"_s,
        u"local_root="_s + depot(),
        u"chroot_local_user=YES"_s,
        u"allow_writeable_chroot=YES"_s,
        u"secure_chroot_dir="_s + dossier + u"/vide"_s,
        u"user_config_dir="_s + dossier + u"/comptes"_s,
        // A service without a file of its own in /etc/pam.d gets the system's "other" rules: the
        // password alone, without the login-shell check that the throw-away accounts would fail.
        u"pam_service_name=pictavo-test-ftp"_s,
        // Sandboxing that a container may refuse.
        u"seccomp_sandbox=NO"_s,
        u"isolate=NO"_s,
        u"isolate_network=NO"_s,
        u"vsftpd_log_file="_s + dossier + u"/vsftpd.log"_s,
        u"log_ftp_protocol=YES"_s,
        u"xferlog_enable=YES"_s,
    };
    if (chiffrement != Chiffrement::aucun) {
        // The two force settings make vsftpd refuse a log-in or a data connection without TLS, so
        // a client that falls back to plain FTP fails.
        reglages << u"ssl_enable=YES"_s << u"rsa_cert_file="_s + certificatPEM << u"rsa_private_key_file="_s + clePEM
                 << u"force_local_logins_ssl=YES"_s << u"force_local_data_ssl=YES"_s;
        if (chiffrement == Chiffrement::tlsImplicite)
            reglages << u"implicit_ssl=YES"_s;
    }
    // Set before demarrer, so that the process starts with the library loaded.
    if (renommage == Renommage::neRemplacePas)
        processus.ajouterALEnvironnement(u"LD_PRELOAD"_s, QString::fromUtf8(CheminsDesTests::sansRemplacement()));
    const QString configuration = dossier + u"/vsftpd.conf"_s;
    // The configuration is written anew with the port handed in. The empty last string gives the
    // final line its line end, and fichier is closed as the lambda returns, so the file is
    // complete before its path is used.
    const QString echec = processus.demarrer(u"vsftpd"_s, [&](int port) {
        QFile fichier(configuration);
        if (fichier.open(QIODevice::WriteOnly))
            fichier.write((reglages + QStringList{u"listen_port=%1"_s.arg(port), QString()}).join(u'\n').toUtf8());
        return QStringList{configuration};
    });
    if (!echec.isEmpty())
        return echec;
    // The relay comes after vsftpd because it needs the port vsftpd listens on. Its error, empty
    // when it listens, becomes the result of the whole preparation.
    if (chiffrement == Chiffrement::tlsImplicite) {
        relais = std::make_unique<RelaisTCP>(portDuTLSImplicite, processus.port());
        return relais->erreur();
    }
    return {};
}

int ServeurFTPDeTest::port() const
{
    // With implicit TLS clients get the relay's port; the one vsftpd listens on stays internal.
    return chiffrement_ == Chiffrement::tlsImplicite ? portDuTLSImplicite : processus.port();
}

ServeurDEnvoi ServeurFTPDeTest::serveur(bool enLectureSeule) const
{
    ServeurDEnvoi serveur;
    serveur.nom = u"vsftpd"_s;
    serveur.protocole = ProtocoleDEnvoi::ftp;
    serveur.adresse = u"127.0.0.1"_s;
    serveur.port = port();
    serveur.utilisateur = enLectureSeule ? lecteur_ : utilisateur_;
    serveur.modePassif = true;
    serveur.tls = chiffrement_ != Chiffrement::aucun;
    return serveur;
}

SecretsDuServeur ServeurFTPDeTest::secrets(bool enLectureSeule) const
{
    return {enLectureSeule ? motDePasseDuLecteur_ : motDePasse_, {}, {}};
}

QString ServeurFTPDeTest::depot() const
{
    return processus.dossier() + u"/depot"_s;
}

// Creates the missing folders one level at a time, then the file. A failure midway leaves what was
// already made.
bool ServeurFTPDeTest::deposer(const QString& relatif, const QByteArray& contenu)
{
    const QString chemin = depot() + u'/' + relatif;
    // Null and empty differ: QByteArray() makes a folder, while QByteArray("") makes an empty
    // file.
    const QString dossier = contenu.isNull() ? chemin : QFileInfo(chemin).path();
    // Each new level belongs to the server's account, as if it had been made over FTP.
    QString niveau = depot();
    // For "a/b/c.jpg" the levels are "a" and then "a/b". For a file directly in the served folder
    // the relative path is ".", which exists already, so nothing is made.
    for (const QString& composant : QDir(depot()).relativeFilePath(dossier).split(u'/', Qt::SkipEmptyParts)) {
        niveau += u'/' + composant;
        // A folder that already exists keeps its owner.
        if (!QDir().exists(niveau) && (!QDir().mkdir(niveau) || !donnerAuCompteDuServeur(niveau)))
            return false;
    }
    if (contenu.isNull())
        return true;
    {
        // The inner block closes the file, which flushes its content, before the owner changes.
        QFile fichier(chemin);
        if (!fichier.open(QIODevice::WriteOnly) || fichier.write(contenu) != contenu.size())
            return false;
    }
    return donnerAuCompteDuServeur(chemin);
}

bool ServeurFTPDeTest::reglerLeCompte(const QStringList& reglages)
{
    // Opening for writing empties the file, so each call replaces the settings of the one before,
    // and an empty list clears them. The read-only account has its own file and is not affected.
    QFile fichier(processus.dossier() + u"/comptes/"_s + utilisateur_);
    const QByteArray texte = (reglages + QStringList{QString()}).join(u'\n').toUtf8();
    return fichier.open(QIODevice::WriteOnly) && fichier.write(texte) == texte.size();
}

QString ServeurFTPDeTest::journal() const
{
    QFile fichier(processus.dossier() + u"/vsftpd.log"_s);
    // A log that cannot be opened, for instance because it does not exist yet, reads as empty.
    return fichier.open(QIODevice::ReadOnly) ? QString::fromUtf8(fichier.readAll()) : QString();
}
