// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/CheminsDistants.h"
#include "Sending/Protocols/FTP.h"
#include "Sending/Protocols/SFTP.h"
#include "Sending/Protocols/WebDAV.h"
#include "platform/Network/SessionURL.h"
#include "platform/Threads/SurUnFil.h"
#include "support/ResultatDEnvoi.h"
#include "support/ServeurFTPDeTest.h"
#include "support/ServeurHTTPSDeTest.h"
#include "support/ServeurSSHDeTest.h"
#include "support/ServeurWebDAVDeTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stop_token>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

struct Regards {
    qint64 faits = 0;
    qint64 absent = 0; // how many found nothing at the path
};

// Looks at a local path without pause until stopped.
Regards regarderSansCesse(const QByteArray& chemin, const std::stop_token& jeton)
{
    Regards regards;
    struct stat etat {};
    while (!jeton.stop_requested()) {
        ++regards.faits;
        if (::stat(chemin.constData(), &etat) != 0)
            ++regards.absent;
    }
    return regards;
}

QString fichier(const QTemporaryDir& dossier, const QString& nom, const QByteArray& contenu)
{
    const QString chemin = dossier.filePath(nom);
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(contenu) == contenu.size());
    return chemin;
}

} // namespace

// A photo sent over an older one of its name goes under its provisional name, then takes the
// older one's place: the servers whose replace is one step (sshd with posix-rename, vsftpd's RNTO)
// show a file of that name at every look, from the start of the upload to its end, the older one
// then the new one. Without posix-rename the older file is removed first; Apache's MOVE removes it
// itself before it renames (its mod_dav does so for every MOVE that overwrites), which no client
// request avoids, and the name is then missing for 1 to 23 ms at each replace of an older photo of
// 33 MB: there only the end is checked.
TEST(ReplacingAPhotoOnAServer, leavesNoMomentWithoutOne)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the servers' throw-away accounts need root";
    ServeurSSHDeTest sshd;
    // An administrator may refuse the replace in one step: the older file is removed first then.
    ServeurSSHDeTest sansRemplacement(ServeurSSHDeTest::Algorithmes::actuels, u"posix-rename"_s);
    ServeurFTPDeTest vsftpd;
    ServeurWebDAVDeTest apache;
    ASSERT_TRUE(sshd.pret()) << sshd.erreur().toStdString();
    ASSERT_TRUE(sansRemplacement.pret()) << sansRemplacement.erreur().toStdString();
    ASSERT_TRUE(vsftpd.pret()) << vsftpd.erreur().toStdString();
    ASSERT_TRUE(apache.echec().isEmpty()) << apache.echec().toStdString();
    SessionURL::faireConfianceEnTest(ServeurHTTPSDeTest::autorite());

    ServeurDEnvoi sftp = sshd.serveur();
    sftp.authentificationParCle = true;
    sftp.empreinteDeLHote = sshd.empreinteSelonSshKeygen();
    ServeurDEnvoi sftpSansRemplacement = sansRemplacement.serveur();
    sftpSansRemplacement.empreinteDeLHote = sansRemplacement.empreinteSelonSshKeygen();
    sftpSansRemplacement.authentificationParCle = true;
    struct Pair {
        const char* nom;
        std::unique_ptr<Destination> destination;
        QString dossier; // remote
        QString depot;   // where the server keeps it
        bool enUneFois;  // whether the server replaces in one step
    };
    Pair pairs[] = {
        {"sftp", std::make_unique<SFTP>(sftp, SecretsDuServeur{{}, sshd.nouvelleCle(u"ed25519"_s), {}}),
            sshd.depot() + u"/envois"_s, sshd.depot() + u"/envois"_s, true},
        {"sftp without posix-rename",
            std::make_unique<SFTP>(
                sftpSansRemplacement, SecretsDuServeur{{}, sansRemplacement.nouvelleCle(u"ed25519"_s), {}}),
            sansRemplacement.depot() + u"/envois"_s, sansRemplacement.depot() + u"/envois"_s, false},
        {"ftp", std::make_unique<FTP>(vsftpd.serveur(), vsftpd.secrets()), u"/envois"_s, vsftpd.depot() + u"/envois"_s,
            true},
        {"webdav",
            std::make_unique<WebDAV>(
                apache.serveur(u"/dav/envois"_s), SecretsDuServeur{ServeurWebDAVDeTest::motDePasse, {}, {}}),
            u"/dav/envois"_s, apache.racine() + u"/envois"_s, false},
    };
    QTemporaryDir local;
    const QString ancien = fichier(local, u"ancien.jpg"_s, QByteArray(1000, 'o'));
    constexpr qint64 taille = 32 << 20;
    const QString nouveau = fichier(local, u"nouveau.jpg"_s, QByteArray(taille, 'n'));

    for (Pair& pair : pairs) {
        SCOPED_TRACE(pair.nom);
        Destination& d = *pair.destination;
        const QString final = pair.dossier + u"/photo.jpg"_s;
        const QString provisoire = pair.dossier + u"/"_s + nomProvisoire(u"photo.jpg"_s);
        reussir(d.connecter());
        reussir(d.creerDossier(pair.dossier));
        reussir(d.envoyer(ancien, final, 0, {}));

        std::stop_source arret;
        QFuture<Regards> regards = surUnFil([chemin = QFile::encodeName(pair.depot + u"/photo.jpg"_s)](
                                                std::stop_token jeton) { return regarderSansCesse(chemin, jeton); },
            arret.get_token());
        reussir(d.envoyer(nouveau, provisoire, 0, {}));
        reussir(d.renommer(provisoire, final));
        arret.request_stop();
        const Regards vus = regards.result();
        reussir(d.deconnecter());

        EXPECT_GT(vus.faits, 1000);
        if (pair.enUneFois) {
            EXPECT_EQ(vus.absent, 0) << "of " << vus.faits << " looks";
        }
        EXPECT_EQ(QFileInfo(pair.depot + u"/photo.jpg"_s).size(), taille);
        EXPECT_FALSE(QFileInfo::exists(pair.depot + u"/"_s + nomProvisoire(u"photo.jpg"_s)));
    }
}

// A server that replaces in one step but refuses to keeps the older photo: nothing is removed
// first, and the user reads that the photo was not replaced, with the server's words. Here the
// folder is shared (sticky, another owner's) and the new file is another user's by then: the server
// may not move it, while it may remove the older photo, which is the user's.
TEST(ReplacingAPhotoOnAServer, keepsTheOlderOneWhenTheServerRefusesTheReplace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the server's throw-away account needs root";
    ServeurSSHDeTest sshd;
    ASSERT_TRUE(sshd.pret()) << sshd.erreur().toStdString();
    ServeurDEnvoi serveur = sshd.serveur();
    serveur.authentificationParCle = true;
    serveur.empreinteDeLHote = sshd.empreinteSelonSshKeygen();
    SFTP sftp(serveur, SecretsDuServeur{{}, sshd.nouvelleCle(u"ed25519"_s), {}});
    QTemporaryDir local;
    const QString ancien = fichier(local, u"ancien.jpg"_s, QByteArray(1000, 'o'));
    const QString nouveau = fichier(local, u"nouveau.jpg"_s, QByteArray(2000, 'n'));
    const QString partage = sshd.depot() + u"/partage"_s;
    ASSERT_TRUE(QDir().mkpath(partage));
    ASSERT_EQ(::chmod(QFile::encodeName(partage).constData(), 01777), 0);
    const QString final = partage + u"/photo.jpg"_s;
    const QString provisoire = partage + u"/"_s + nomProvisoire(u"photo.jpg"_s);
    reussir(sftp.connecter());
    reussir(sftp.envoyer(ancien, final, 0, {}));
    reussir(sftp.envoyer(nouveau, provisoire, 0, {}));
    ASSERT_EQ(::chown(QFile::encodeName(provisoire).constData(), 0, 0), 0);

    EXPECT_EQ(echecDe([&] { return sftp.renommer(provisoire, final); }),
        ErreurDEnvoi::remplacementRefuse(final, u"Permission denied"_s));
    reussir(sftp.deconnecter());
    EXPECT_EQ(QFileInfo(final).size(), 1000) << "the older photo stays";
    EXPECT_EQ(QFileInfo(provisoire).size(), 2000) << "the send queue removes it, as the sentence says";

}
