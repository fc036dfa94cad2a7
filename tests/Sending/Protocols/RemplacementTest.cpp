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
#include <QProcess>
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

namespace {

// A file that nothing may rename, remove or write (chattr +i), until the object goes: a server
// whose file system refuses to move the new photo at the last step.
class Inamovible {
public:
    explicit Inamovible(const QString& chemin) : chemin(chemin)
    {
        pose = !chemin.isEmpty() && QProcess::execute(u"chattr"_s, {u"+i"_s, chemin}) == 0;
    }
    ~Inamovible()
    {
        if (pose)
            QProcess::execute(u"chattr"_s, {u"-i"_s, chemin});
    }
    Inamovible(const Inamovible&) = delete;
    Inamovible& operator=(const Inamovible&) = delete;

    const QString chemin;
    bool pose = false;
};

QByteArray contenuDe(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// The hidden name the older photo waits under while a new one takes its name (the FTP
// destination's too).
QString misDeCote(const QString& dossier, const QString& nom)
{
    return dossier + u'/' + nomProvisoire(u'/' + nom);
}

// sshd, with the SFTP requests its administrator refuses (the replace in one step by default), and
// an SFTP destination for it.
struct SshdEtSFTP {
    explicit SshdEtSFTP(const QString& refusees = u"posix-rename"_s)
        : sshd(ServeurSSHDeTest::Algorithmes::actuels, refusees)
    {
        if (!sshd.pret())
            return;
        ServeurDEnvoi serveur = sshd.serveur();
        serveur.authentificationParCle = true;
        serveur.empreinteDeLHote = sshd.empreinteSelonSshKeygen();
        sftp = std::make_unique<SFTP>(serveur, SecretsDuServeur{{}, sshd.nouvelleCle(u"ed25519"_s), {}});
    }

    ServeurSSHDeTest sshd;
    std::unique_ptr<SFTP> sftp;
};

} // namespace

// Without the replace in one step, the older photo is set aside under a hidden name, not removed,
// until the new one has its name. When the new one cannot take it (its file made immovable on the
// server), the older one gets its name back, whole.
TEST(ReplacingAPhotoOnAServer, givesTheOlderOneItsNameBackWhenTheNewOneCannotTakeIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the server's throw-away account and chattr need root";
    SshdEtSFTP pair;
    ASSERT_TRUE(pair.sshd.pret()) << pair.sshd.erreur().toStdString();
    QTemporaryDir local;
    const QString ancien = fichier(local, u"ancien.jpg"_s, QByteArray(1000, 'o'));
    const QString nouveau = fichier(local, u"nouveau.jpg"_s, QByteArray(2000, 'n'));
    const QString depot = pair.sshd.depot();
    const QString final = depot + u"/photo.jpg"_s;
    const QString provisoire = depot + u"/"_s + nomProvisoire(u"photo.jpg"_s);
    SFTP& sftp = *pair.sftp;
    reussir(sftp.connecter());
    reussir(sftp.envoyer(ancien, final, 0, {}));
    reussir(sftp.envoyer(nouveau, provisoire, 0, {}));
    {
        const Inamovible bloque(provisoire);
        ASSERT_TRUE(bloque.pose);
        EXPECT_EQ(echecDe([&] { return sftp.renommer(provisoire, final); }),
            ErreurDEnvoi::remplacementRefuse(final, u"Permission denied"_s));
        EXPECT_EQ(contenuDe(final), QByteArray(1000, 'o')) << "the older photo keeps its name";
        EXPECT_FALSE(QFileInfo::exists(misDeCote(depot, u"photo.jpg"_s)));
    }
    // Once the new one may move, it replaces the older one, which goes.
    reussir(sftp.renommer(provisoire, final));
    reussir(sftp.deconnecter());
    EXPECT_EQ(contenuDe(final), QByteArray(2000, 'n'));
    EXPECT_EQ(QDir(depot).entryList(QDir::Files | QDir::Hidden), QStringList{u"photo.jpg"_s});
}

namespace {

// Sends `nouveau` three times to a server where a replace cut off left the older photo aside.
void envoyerApresUneCoupure(SshdEtSFTP& pair, const QString& nouveau)
{
    const QString depot = pair.sshd.depot();
    SFTP& sftp = *pair.sftp;
    reussir(sftp.connecter());

    const struct {
        const char* cas;
        QString nom;
        QByteArray sousLeNom; // what the name held after the cut (null: nothing)
        bool bloque;          // whether the new photo cannot be moved
        QByteArray attendu;   // what the name holds after the next send
    } cas[] = {
        {"cut before the new one had the name", u"a.jpg"_s, {}, false, QByteArray(2000, 'n')},
        {"cut after the new one had the name", u"b.jpg"_s, QByteArray(1500, 'm'), false, QByteArray(2000, 'n')},
        {"the next one cannot have it either", u"c.jpg"_s, {}, true, QByteArray(1000, 'o')},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        const QString final = depot + u'/' + c.nom;
        const QString provisoire = depot + u'/' + nomProvisoire(c.nom);
        ASSERT_TRUE(pair.sshd.deposer(QFileInfo(misDeCote(depot, c.nom)).fileName(), QByteArray(1000, 'o')));
        if (!c.sousLeNom.isNull()) {
            ASSERT_TRUE(pair.sshd.deposer(c.nom, c.sousLeNom));
        }
        reussir(sftp.envoyer(nouveau, provisoire, 0, {}));
        const Inamovible bloque(c.bloque ? provisoire : QString());
        if (c.bloque) {
            ASSERT_TRUE(bloque.pose);
            EXPECT_EQ(echecDe([&] { return sftp.renommer(provisoire, final); }), ErreurDEnvoi::accesRefuse(provisoire));
        } else {
            reussir(sftp.renommer(provisoire, final));
        }
        EXPECT_EQ(contenuDe(final), c.attendu);
        EXPECT_FALSE(QFileInfo::exists(misDeCote(depot, c.nom))) << "nothing stays under the hidden name";
    }
    reussir(sftp.deconnecter());
}

} // namespace

// A replace cut off between its steps leaves the older photo under its hidden name. The next send
// of that name finds it there: removed once a new photo has the name, given its name back when the
// new one cannot have it.
TEST(ReplacingAPhotoOnAServer, findsAgainTheOlderOneThatACutReplaceLeftAside)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the server's throw-away account and chattr need root";
    QTemporaryDir local;
    const QString nouveau = fichier(local, u"nouveau.jpg"_s, QByteArray(2000, 'n'));
    // Whether or not the server replaces in one step: a replace cut off over another protocol, or
    // before its administrator allowed the replace in one step, leaves the same.
    for (const QString& refusees : {u"posix-rename"_s, QString()}) {
        SCOPED_TRACE(refusees.isEmpty() ? "with posix-rename" : "without posix-rename");
        SshdEtSFTP pair(refusees);
        ASSERT_TRUE(pair.sshd.pret()) << pair.sshd.erreur().toStdString();
        envoyerApresUneCoupure(pair, nouveau);
    }
}
