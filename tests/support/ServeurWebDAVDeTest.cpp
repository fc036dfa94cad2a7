// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ServeurWebDAVDeTest.h"

#include "support/AutoriteDeTest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {
// Configures and starts an Apache httpd that serves one WebDAV folder over HTTPS behind a Digest
// login. The constructor makes the folders and the password file, then writes the configuration
// when `demarrer` supplies a port. The realm is shared by the password file and the AuthName
// directive, and must be the same in both, because it is part of the hash that Digest compares. A
// failure is kept in `echec_`.
constexpr auto royaume = "Pictavo test";

bool ecrire(const QString& chemin, const QByteArray& contenu)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::WriteOnly) && fichier.write(contenu) == contenu.size();
}

// The server drops root for this account, which must write the served folder.
constexpr auto compteDuServeur = "www-data";
} // namespace

QString ServeurWebDAVDeTest::racine() const
{
    return pair.dossier() + u"/dav"_s;
}

ServeurDEnvoi ServeurWebDAVDeTest::serveur(const QString& cheminDistant) const
{
    ServeurDEnvoi serveur;
    serveur.protocole = ProtocoleDEnvoi::webdav;
    serveur.adresse = u"127.0.0.1"_s;
    serveur.port = port();
    serveur.utilisateur = utilisateur;
    serveur.cheminDistant = cheminDistant;
    return serveur;
}

ServeurWebDAVDeTest::ServeurWebDAVDeTest()
{
    const QString dossier = pair.dossier();
    const QString autorite = AutoriteDeTest::dossier();
    QDir().mkpath(racine());
    QDir().mkpath(dossier + u"/verrous"_s);
    for (const QString& ecrit : QStringList{racine(), dossier + u"/verrous"_s})
        QFile::setPermissions(ecrit, QFile::Permissions(0x7777));
    const QByteArray debut = utilisateur.toUtf8() + ':' + royaume + ':';
    // The line has the form user:realm:hash, where the hash is the MD5 of user:realm:password in
    // hexadecimal. `debut` already ends with a colon, so it serves for both.
    const QByteArray ligne
        = debut + QCryptographicHash::hash(QByteArray(debut + motDePasse.toUtf8()), QCryptographicHash::Md5).toHex();
    if (!ecrire(dossier + u"/digest"_s, ligne + '\n')) {
        echec_ = u"the password file could not be written"_s;
        return;
    }
    echec_ = pair.demarrer(u"/usr/sbin/apache2"_s, [&](int port) {
        const QString modules = u"/usr/lib/apache2/modules/"_s;
        QStringList lignes;
        // "dav" comes before "dav_fs", which builds on it.
        for (const char* module : {"mpm_event", "authz_core", "authn_core", "authn_file", "auth_digest", "dav",
                 "dav_fs", "ssl", "alias", "authz_user"}) {
            // For "dav" this gives "LoadModule dav_module /usr/lib/apache2/modules/mod_dav.so".
            lignes.append(u"LoadModule %1_module %2mod_%1.so"_s.arg(QString::fromLatin1(module), modules));
        }
        lignes << u"ServerName localhost"_s << u"Listen 127.0.0.1:%1"_s.arg(port)
               << u"PidFile %1/httpd.pid"_s.arg(dossier) << u"ErrorLog /dev/stderr"_s
               << u"User %1"_s.arg(QString::fromLatin1(compteDuServeur))
               << u"Group %1"_s.arg(QString::fromLatin1(compteDuServeur)) << u"DavLockDB %1/verrous/db"_s.arg(dossier)
               << u"SSLEngine on"_s << u"SSLCertificateFile %1/server.pem"_s.arg(autorite)
               << u"SSLCertificateKeyFile %1/server.key"_s.arg(autorite) << u"DocumentRoot %1"_s.arg(dossier)
               << u"Alias /dav %1"_s.arg(racine()) << u"<Directory %1>"_s.arg(racine()) << u"Dav On"_s
               << u"AuthType Digest"_s << u"AuthName \"%1\""_s.arg(QString::fromLatin1(royaume))
               << u"AuthDigestProvider file"_s << u"AuthUserFile %1/digest"_s.arg(dossier) << u"Require valid-user"_s
               << u"</Directory>"_s;
        // Written inside the lambda because the Listen line needs the port.
        ecrire(dossier + u"/httpd.conf"_s, lignes.join(u'\n').toUtf8() + '\n');
        // FOREGROUND keeps httpd from detaching, so it remains the process that `pair` started.
        return QStringList{u"-f"_s, dossier + u"/httpd.conf"_s, u"-DFOREGROUND"_s};
    });
}
