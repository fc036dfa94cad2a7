// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/Protocols/FTP.h"

#include "EchecDEnvoi.h"
#include "Sending/CheminsDistants.h"
#include "platform/Network/SessionURL.h"
#include "support/AffichageQt.h"
#include "support/AutoriteDeTest.h"
#include "support/RelaisTCP.h"
#include "support/ServeurFTPDeTest.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using Chiffrement = ServeurFTPDeTest::Chiffrement;

namespace {

// The byte counts an upload reported, from whichever thread.
class Progression {
public:
    std::function<void(qint64)> rappel()
    {
        return [this](qint64 octets) {
            const std::scoped_lock garde(verrou);
            comptes.push_back(octets);
        };
    }
    std::vector<qint64> valeurs()
    {
        const std::scoped_lock garde(verrou);
        return comptes;
    }

private:
    std::mutex verrou;
    std::vector<qint64> comptes;
};

class AnFTPServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "vsftpd and the throw-away accounts need root";
        SessionURL::faireConfianceEnTest(AutoriteDeTest::dossier() + u"/ca.pem"_s);
    }
    void TearDown() override { SessionURL::faireConfianceEnTest({}); }

    // A local file of `taille` bytes that no pattern would hide a misplaced block in.
    QString fichierLocal(const QString& nom, qint64 taille, QByteArray* octets = nullptr)
    {
        QByteArray contenu(taille, Qt::Uninitialized);
        QRandomGenerator generateur(static_cast<quint32>(taille));
        for (char& octet : contenu)
            octet = static_cast<char>(generateur.bounded(256));
        const QString chemin = dossierLocal.filePath(nom);
        QFile fichier(chemin);
        EXPECT_TRUE(fichier.open(QIODevice::WriteOnly) && fichier.write(contenu) == taille);
        if (octets)
            *octets = contenu;
        return chemin;
    }

    static QByteArray lire(const QString& chemin)
    {
        QFile fichier(chemin);
        return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
    }

    // Whether this process still has the file open.
    static bool ouvertIci(const QString& chemin)
    {
        const QString cible = QFileInfo(chemin).canonicalFilePath();
        for (const QFileInfo& lien : QDir(u"/proc/self/fd"_s).entryInfoList(QDir::System | QDir::NoDotAndDotDot)) {
            if (lien.symLinkTarget() == cible)
                return true;
        }
        return false;
    }

    QTemporaryDir dossierLocal;
};

struct Mode {
    Chiffrement chiffrement;
    bool passif;
    const char* nom;
};

void PrintTo(const Mode& mode, std::ostream* sortie)
{
    *sortie << mode.nom;
}

class AnFTPServerInEveryMode : public AnFTPServer, public ::testing::WithParamInterface<Mode> {};

TEST_P(AnFTPServerInEveryMode, takesFoldersAndFilesAndGivesTheirSizesNamesAndDeletion)
{
    ServeurFTPDeTest vsftpd(GetParam().chiffrement);
    ASSERT_TRUE(vsftpd.pret()) << vsftpd.erreur().toStdString();
    ServeurDEnvoi serveur = vsftpd.serveur();
    serveur.modePassif = GetParam().passif;
    FTP ftp(serveur, vsftpd.secrets());
    ASSERT_EQ(echecDe(ftp.connecter()), std::nullopt);

    ASSERT_EQ(echecDe(ftp.creerDossier(u"/photos/2024/juin"_s)), std::nullopt) << vsftpd.journal().toStdString();
    EXPECT_TRUE(QFileInfo(vsftpd.depot() + u"/photos/2024/juin"_s).isDir());
    finDe(ftp.creerDossier(u"/photos/2024"_s)); // already there

    QByteArray octets;
    const QString local = fichierLocal(u"local.jpg"_s, 300'000, &octets);
    const QString chemin = u"/photos/2024/juin/été 1 #2.jpg"_s;
    Progression progression;
    finDe(ftp.envoyer(local, chemin, 0, progression.rappel()));
    EXPECT_EQ(lire(vsftpd.depot() + chemin), octets);
    const std::vector<qint64> comptes = progression.valeurs();
    ASSERT_FALSE(comptes.empty());
    EXPECT_TRUE(std::is_sorted(comptes.begin(), comptes.end()));
    EXPECT_EQ(comptes.back(), octets.size());

    EXPECT_EQ(finDe(ftp.tailleDistante(chemin)), std::optional<qint64>(octets.size()));
    EXPECT_EQ(finDe(ftp.tailleDistante(u"/photos/absente.jpg"_s)), std::nullopt);
    EXPECT_EQ(finDe(ftp.lister(u"/photos/2024/juin"_s)), QStringList{u"été 1 #2.jpg"_s});
    EXPECT_EQ(finDe(ftp.lister(u"photos"_s)), QStringList{u"2024"_s});

    // Folders missing on the way of an upload are made.
    finDe(ftp.envoyer(local, u"/neuf/a/b.jpg"_s, 0, {}));
    EXPECT_EQ(lire(vsftpd.depot() + u"/neuf/a/b.jpg"_s), octets);

    finDe(ftp.supprimer(chemin));
    EXPECT_FALSE(QFileInfo::exists(vsftpd.depot() + chemin));
    EXPECT_EQ(finDe(ftp.tailleDistante(chemin)), std::nullopt);
    finDe(ftp.supprimer(chemin)); // nothing left to remove
    finDe(ftp.deconnecter());
}

INSTANTIATE_TEST_SUITE_P(Modes, AnFTPServerInEveryMode,
    ::testing::Values(Mode{Chiffrement::aucun, true, "plainPassive"}, Mode{Chiffrement::aucun, false, "plainActive"},
        Mode{Chiffrement::tlsExplicite, true, "explicitTLS"},
        Mode{Chiffrement::tlsImplicite, true, "implicitTLSOn990"}),
    [](const ::testing::TestParamInfo<Mode>& mode) { return std::string(mode.param.nom); });

TEST_F(AnFTPServer, resumesAPartialUploadToIdenticalBytesAndReplacesFromTheStart)
{
    ServeurFTPDeTest vsftpd;
    ASSERT_TRUE(vsftpd.pret()) << vsftpd.erreur().toStdString();
    FTP ftp(vsftpd.serveur(), vsftpd.secrets());
    QByteArray octets;
    const QString local = fichierLocal(u"a.jpg"_s, 5000, &octets);

    ASSERT_TRUE(vsftpd.deposer(u"reprise/a.jpg"_s, octets.left(1000)));
    Progression progression;
    finDe(ftp.envoyer(local, u"/reprise/a.jpg"_s, 1000, progression.rappel()));
    EXPECT_EQ(lire(vsftpd.depot() + u"/reprise/a.jpg"_s), octets);
    EXPECT_EQ(progression.valeurs().back(), 4000); // the bytes of this call, the offset not counted

    ASSERT_TRUE(vsftpd.deposer(u"reprise/b.jpg"_s, QByteArray(9000, 'x')));
    finDe(ftp.envoyer(local, u"/reprise/b.jpg"_s, 0, {}));
    EXPECT_EQ(lire(vsftpd.depot() + u"/reprise/b.jpg"_s), octets);
}

TEST_F(AnFTPServer, stopsAnUploadWhenCancelledAndResumesItFromWhatArrived)
{
    ServeurFTPDeTest vsftpd;
    ASSERT_TRUE(vsftpd.pret()) << vsftpd.erreur().toStdString();
    FTP ftp(vsftpd.serveur(), vsftpd.secrets());
    QByteArray octets;
    const QString local = fichierLocal(u"grand.jpg"_s, 32 << 20, &octets);

    const auto annulerDesLesPremiersOctets = [&ftp](qint64 envoyes) {
        if (envoyes > 0)
            ftp.annuler();
    };
    EXPECT_EQ(echecDe(ftp.envoyer(local, u"/grand.jpg"_s, 0, annulerDesLesPremiersOctets)), ErreurDEnvoi::annule());
    EXPECT_FALSE(ouvertIci(local));

    // The server has written what it got once it logs the upload as ended.
    const QDeadlineTimer limite(std::chrono::seconds(60));
    while (!vsftpd.journal().contains(u"UPLOAD"_s) && !limite.hasExpired())
        QThread::msleep(25);
    ASSERT_TRUE(vsftpd.journal().contains(u"UPLOAD"_s)) << vsftpd.journal().toStdString();
    const std::optional<qint64> arrive = finDe(ftp.tailleDistante(u"/grand.jpg"_s));
    ASSERT_TRUE(arrive.has_value());
    ASSERT_LT(*arrive, octets.size());
    // The rest of 32 MiB: minutes on a machine busy with other builds.
    finDe(ftp.envoyer(local, u"/grand.jpg"_s, *arrive, {}), 300'000);
    EXPECT_TRUE(lire(vsftpd.depot() + u"/grand.jpg"_s) == octets);
}

TEST_F(AnFTPServer, keepsOneControlConnectionAcrossOperationsUntilDisconnected)
{
    ServeurFTPDeTest vsftpd(Chiffrement::tlsExplicite);
    ASSERT_TRUE(vsftpd.pret()) << vsftpd.erreur().toStdString();
    FTP ftp(vsftpd.serveur(), vsftpd.secrets());
    // One log-in per control connection (starting the server took a connection without one).
    const auto connexions = [&vsftpd] { return vsftpd.journal().count(u"OK LOGIN"_s); };

    finDe(ftp.connecter());
    finDe(ftp.creerDossier(u"/a/b"_s));
    finDe(ftp.envoyer(fichierLocal(u"x.jpg"_s, 1000), u"/a/b/x.jpg"_s, 0, {}));
    EXPECT_EQ(finDe(ftp.tailleDistante(u"/a/b/x.jpg"_s)), 1000);
    EXPECT_EQ(finDe(ftp.lister(u"/a/b"_s)), QStringList{u"x.jpg"_s});
    EXPECT_EQ(connexions(), 1);

    finDe(ftp.deconnecter());
    finDe(ftp.connecter());
    EXPECT_EQ(connexions(), 2);
    EXPECT_FALSE(vsftpd.journal().contains(vsftpd.secrets().motDePasse));
}

TEST_F(AnFTPServer, refusesAWrongPasswordAndACertificateNotFromATrustedAuthority)
{
    {
        ServeurFTPDeTest vsftpd;
        ASSERT_TRUE(vsftpd.pret()) << vsftpd.erreur().toStdString();
        FTP ftp(vsftpd.serveur(), {u"pas le bon"_s, {}, {}});
        EXPECT_EQ(echecDe(ftp.connecter()), ErreurDEnvoi::identifiantsRefuses());
    }
    for (const Chiffrement chiffrement : {Chiffrement::tlsExplicite, Chiffrement::tlsImplicite}) {
        ServeurFTPDeTest vsftpd(chiffrement, ServeurFTPDeTest::Certificat::etranger);
        ASSERT_TRUE(vsftpd.pret()) << vsftpd.erreur().toStdString();
        FTP ftp(vsftpd.serveur(), vsftpd.secrets());
        EXPECT_EQ(echecDe(ftp.connecter()), ErreurDEnvoi::certificatRefuse()) << int(chiffrement);
        EXPECT_FALSE(vsftpd.journal().contains(u"PASS"_s)) << "the password left before the certificate was checked";
    }
}

TEST_F(AnFTPServer, letsAReadOnlyAccountReadButReportsWhatItRefuses)
{
    ServeurFTPDeTest vsftpd;
    ASSERT_TRUE(vsftpd.pret()) << vsftpd.erreur().toStdString();
    ASSERT_TRUE(vsftpd.deposer(u"lecture/x.jpg"_s, "abc"));
    FTP ftp(vsftpd.serveur(true), vsftpd.secrets(true));
    finDe(ftp.connecter());

    EXPECT_EQ(finDe(ftp.lister(u"/lecture"_s)), QStringList{u"x.jpg"_s});
    EXPECT_EQ(finDe(ftp.tailleDistante(u"/lecture/x.jpg"_s)), 3);
    EXPECT_EQ(echecDe(ftp.envoyer(fichierLocal(u"y.jpg"_s, 10), u"/lecture/y.jpg"_s, 0, {})),
        ErreurDEnvoi::accesRefuse(u"/lecture/y.jpg"_s));
    // A refused deletion is told apart from a file that was not there.
    EXPECT_EQ(echecDe(ftp.supprimer(u"/lecture/x.jpg"_s)), ErreurDEnvoi::accesRefuse(u"/lecture/x.jpg"_s));
    EXPECT_TRUE(QFileInfo::exists(vsftpd.depot() + u"/lecture/x.jpg"_s));
    // A level the server refuses to make is no error of its own.
    EXPECT_EQ(echecDe(ftp.creerDossier(u"/lecture/neuf"_s)), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(vsftpd.depot() + u"/lecture/neuf"_s));
}

// A photo sent over an older one of its name takes its place, also where the server renames only
// onto a free name. FTP's replies do not tell such a server from one that refuses: when the server
// refuses, the older photo stays as it was, byte for byte, whatever step it refuses, nothing set
// aside is left behind, and the user reads that the photo was not replaced, with the server's words.
TEST_F(AnFTPServer, replacesAnOlderPhotoOrKeepsItWhenTheServerRefuses)
{
    using Renommage = ServeurFTPDeTest::Renommage;
    enum class Refus : std::uint8_t {
        aucun,
        renommagesInterdits, // RNTO refused by the server's configuration
        nouveauIntouchable,  // a shared folder where the new file is another user's: it may not move
    };
    const struct {
        const char* nom;
        Renommage renommage;
        Refus refus;
        QString raison;
    } cas[] = {
        {"a server that replaces", Renommage::remplace, Refus::aucun, {}},
        {"a server that renames onto a free name only", Renommage::neRemplacePas, Refus::aucun, {}},
        {"renames denied", Renommage::remplace, Refus::renommagesInterdits, u"Permission denied."_s},
        {"renames denied where only a free name is taken", Renommage::neRemplacePas, Refus::renommagesInterdits,
            u"Permission denied."_s},
        {"a new file that may not move", Renommage::remplace, Refus::nouveauIntouchable, u"Rename failed."_s},
        {"a new file that may not move where only a free name is taken", Renommage::neRemplacePas,
            Refus::nouveauIntouchable, u"Rename failed."_s},
    };
    QByteArray ancien;
    QByteArray nouveau;
    fichierLocal(u"ancien.jpg"_s, 1000, &ancien);
    fichierLocal(u"nouveau.jpg"_s, 2000, &nouveau);
    const QString provisoire = nomProvisoire(u"photo.jpg"_s);
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ServeurFTPDeTest vsftpd(Chiffrement::aucun, ServeurFTPDeTest::Certificat::deLAutoriteDeTest, c.renommage);
        ASSERT_TRUE(vsftpd.pret()) << vsftpd.erreur().toStdString();
        const QString dossier = vsftpd.depot() + u"/partage"_s;
        ASSERT_TRUE(vsftpd.deposer(u"partage/photo.jpg"_s, ancien));
        ASSERT_TRUE(vsftpd.deposer(u"partage/"_s + provisoire, nouveau));
        if (c.refus == Refus::renommagesInterdits) {
            ASSERT_TRUE(vsftpd.reglerLeCompte({u"cmds_denied=RNTO"_s}));
        }
        if (c.refus == Refus::nouveauIntouchable) {
            ASSERT_EQ(::chown(QFile::encodeName(dossier).constData(), 0, 0), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(dossier).constData(), 01777), 0);
            ASSERT_EQ(::chown(QFile::encodeName(dossier + u'/' + provisoire).constData(), 0, 0), 0);
        }
        FTP ftp(vsftpd.serveur(), vsftpd.secrets());

        const bool refuse = c.refus != Refus::aucun;
        const std::optional<ErreurDEnvoi> attendue = refuse
            ? std::optional(ErreurDEnvoi::remplacementRefuse(u"/partage/photo.jpg"_s, c.raison))
            : std::nullopt;
        EXPECT_EQ(echecDe(ftp.renommer(u"/partage/"_s + provisoire, u"/partage/photo.jpg"_s)), attendue)
            << vsftpd.journal().toStdString();
        finDe(ftp.deconnecter());
        EXPECT_TRUE(lire(dossier + u"/photo.jpg"_s) == (refuse ? ancien : nouveau));
        // The copy sent stays for the send queue to remove.
        const QStringList restants = refuse ? QStringList{provisoire, u"photo.jpg"_s} : QStringList{u"photo.jpg"_s};
        EXPECT_EQ(QDir(dossier).entryList(QDir::Files | QDir::Hidden, QDir::Name), restants);
    }
}

// A server that renames onto a free name only: the older photo is set aside under a hidden name
// while the new one takes the name, and removed last. A link cut between these steps, for good,
// never leaves the older photo aside: the next send of that name puts it back when its own file
// may not take the name, or removes it once the new photo has the name.
TEST_F(AnFTPServer, neverLeavesTheOlderPhotoAsideWhenAReplaceIsCutOff)
{
    using Renommage = ServeurFTPDeTest::Renommage;
    QByteArray ancien;
    QByteArray nouveau;
    fichierLocal(u"ancien.jpg"_s, 1000, &ancien);
    fichierLocal(u"nouveau.jpg"_s, 2000, &nouveau);
    const QString final = u"/partage/photo.jpg"_s;
    const QString nomProvisoireDeLaPhoto = nomProvisoire(u"photo.jpg"_s);
    const QString provisoire = u"/partage/"_s + nomProvisoireDeLaPhoto;
    // Where the older photo waits: the hidden name of the provisional form that FTP gives it.
    const QString misDeCote = u"/partage/"_s + nomProvisoire(u"/photo.jpg"_s);
    const struct {
        const char* nom;
        QByteArray coupure;        // the command whose second sending is cut
        bool prochainRefuse;       // the next send may not rename its new file
        QByteArray apresLaCoupure; // under the photo's name once cut (empty: nothing)
    } cas[] = {
        {"cut once the older one is aside", "RNFR " + provisoire.toUtf8(), false, {}},
        {"cut once the older one is aside, the next rename refused", "RNFR " + provisoire.toUtf8(), true, {}},
        {"cut before the older one aside is removed", "DELE " + misDeCote.toUtf8(), false, nouveau},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ServeurFTPDeTest vsftpd(
            Chiffrement::aucun, ServeurFTPDeTest::Certificat::deLAutoriteDeTest, Renommage::neRemplacePas);
        ASSERT_TRUE(vsftpd.pret()) << vsftpd.erreur().toStdString();
        const QString dossier = vsftpd.depot() + u"/partage"_s;
        ASSERT_TRUE(vsftpd.deposer(u"partage/photo.jpg"_s, ancien));
        ASSERT_TRUE(vsftpd.deposer(u"partage/"_s + nomProvisoireDeLaPhoto, nouveau));
        RelaisTCP relais(vsftpd.port());
        ASSERT_EQ(relais.erreur().toStdString(), "");
        ServeurDEnvoi parLeRelais = vsftpd.serveur();
        parLeRelais.port = relais.port();
        relais.couperA(c.coupure, 2);
        {
            FTP ftp(parLeRelais, vsftpd.secrets());
            EXPECT_EQ(echecDe(ftp.renommer(provisoire, final)).value_or(ErreurDEnvoi::annule()).cas(),
                ErreurDEnvoi::Cas::reseau);
            finDe(ftp.deconnecter());
        }
        ASSERT_TRUE(relais.applique()) << vsftpd.journal().toStdString();
        EXPECT_EQ(lire(dossier + u"/photo.jpg"_s).toHex().toStdString(), c.apresLaCoupure.toHex().toStdString());
        ASSERT_TRUE(lire(vsftpd.depot() + misDeCote) == ancien) << "the older photo waits aside";

        // The next send of that name, once the link is back: its file uploaded again, then renamed.
        relais.retablir();
        ASSERT_TRUE(vsftpd.deposer(u"partage/"_s + nomProvisoireDeLaPhoto, nouveau));
        if (c.prochainRefuse) {
            ASSERT_EQ(::chown(QFile::encodeName(dossier).constData(), 0, 0), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(dossier).constData(), 01777), 0);
            ASSERT_EQ(::chown(QFile::encodeName(vsftpd.depot() + provisoire).constData(), 0, 0), 0);
        }
        FTP ftp(parLeRelais, vsftpd.secrets());
        const std::optional<ErreurDEnvoi> attendue = c.prochainRefuse
            ? std::optional(ErreurDEnvoi::remplacementRefuse(final, u"Rename failed."_s))
            : std::nullopt;
        EXPECT_EQ(echecDe(ftp.renommer(provisoire, final)), attendue) << vsftpd.journal().toStdString();
        finDe(ftp.deconnecter());
        EXPECT_TRUE(lire(dossier + u"/photo.jpg"_s) == (c.prochainRefuse ? ancien : nouveau));
        // The copy refused stays for the send queue to remove.
        const QStringList restants
            = c.prochainRefuse ? QStringList{nomProvisoireDeLaPhoto, u"photo.jpg"_s} : QStringList{u"photo.jpg"_s};
        EXPECT_EQ(QDir(dossier).entryList(QDir::Files | QDir::Hidden, QDir::Name), restants);
    }
}

// A server whose answer to a whole upload never comes is given up on within the limits, and the
// user reads that it stopped answering.
TEST_F(AnFTPServer, saysThatAServerStoppedAnsweringAnUpload)
{
    ServeurFTPDeTest vsftpd;
    ASSERT_TRUE(vsftpd.pret()) << vsftpd.erreur().toStdString();
    RelaisTCP relais(vsftpd.port());
    ASSERT_EQ(relais.erreur().toStdString(), "");
    ServeurDEnvoi parLeRelais = vsftpd.serveur();
    parLeRelais.port = relais.port();
    relais.taireA("226 ");
    FTP ftp(parLeRelais, vsftpd.secrets(), DelaisFTP{std::chrono::seconds(5), std::chrono::seconds(2)});
    const QString local = fichierLocal(u"a.jpg"_s, 5000);

    EXPECT_EQ(echecDe(ftp.envoyer(local, u"/a.jpg"_s, 0, {})), ErreurDEnvoi::sansReponse());
    EXPECT_TRUE(relais.applique());
    EXPECT_EQ(QFileInfo(vsftpd.depot() + u"/a.jpg"_s).size(), 5000) << "the whole file had arrived";
}

// An upload that the server takes too slowly (vsftpd's rate limit reads a block, then pauses for
// a long while) is given up on within the window, and the user reads that the server stopped
// answering.
TEST_F(AnFTPServer, givesUpOnAnUploadTheServerTakesTooSlowly)
{
    ServeurFTPDeTest vsftpd;
    ASSERT_TRUE(vsftpd.pret()) << vsftpd.erreur().toStdString();
    ASSERT_TRUE(vsftpd.reglerLeCompte({u"local_max_rate=600"_s}));
    FTP ftp(vsftpd.serveur(), vsftpd.secrets(), DelaisFTP{std::chrono::seconds(5), std::chrono::seconds(2), 4096});
    const QString local = fichierLocal(u"grand.jpg"_s, 32 << 20);

    EXPECT_EQ(echecDe(ftp.envoyer(local, u"/grand.jpg"_s, 0, {})), ErreurDEnvoi::sansReponse());
}

// A listing that trickles in, however steadily, is given up on after the overall time of small
// replies: a folder's names never hold a send for minutes.
TEST_F(AnFTPServer, givesUpOnAListingThatTricklesIn)
{
    ServeurFTPDeTest vsftpd;
    ASSERT_TRUE(vsftpd.pret()) << vsftpd.erreur().toStdString();
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(vsftpd.deposer(u"lent/photo-%1.jpg"_s.arg(i), "x"));
    RelaisTCP relais(vsftpd.port());
    ASSERT_EQ(relais.erreur().toStdString(), "");
    ServeurDEnvoi parLeRelais = vsftpd.serveur();
    parLeRelais.port = relais.port();
    relais.fairePerlerLesDonnees(std::chrono::milliseconds(100));
    // Above the floor speed (ten bytes a second), below the overall time.
    FTP ftp(parLeRelais, vsftpd.secrets(),
        DelaisFTP{std::chrono::seconds(5), std::chrono::seconds(5), 5, std::chrono::seconds(3)});

    const auto debut = std::chrono::steady_clock::now();
    EXPECT_EQ(echecDe(ftp.lister(u"/lent"_s)), ErreurDEnvoi::sansReponse());
    EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(20));
    // The same names, whole, without the trickle.
    relais.fairePerlerLesDonnees(std::chrono::milliseconds(0));
    EXPECT_EQ(finDe(ftp.lister(u"/lent"_s)).size(), 40);
}

TEST_F(AnFTPServer, neverSendsALineBreakOfARemotePathAsACommand)
{
    ServeurFTPDeTest vsftpd;
    ASSERT_TRUE(vsftpd.pret()) << vsftpd.erreur().toStdString();
    ASSERT_TRUE(vsftpd.deposer(u"garde.jpg"_s, "abc"));
    FTP ftp(vsftpd.serveur(), vsftpd.secrets());
    finDe(ftp.connecter());

    const QString injection = u"/rien.jpg\r\nDELE /garde.jpg"_s;
    ASSERT_TRUE(echecDe(ftp.supprimer(injection)).has_value());
    ASSERT_TRUE(echecDe(ftp.creerDossier(injection)).has_value());
    EXPECT_TRUE(QFileInfo::exists(vsftpd.depot() + u"/garde.jpg"_s));
    EXPECT_FALSE(vsftpd.journal().contains(u"DELE"_s));
}

TEST_F(AnFTPServer, givesUpOnAServerThatStopsAnswering)
{
    ServeurFTPDeTest vsftpd;
    ASSERT_TRUE(vsftpd.pret()) << vsftpd.erreur().toStdString();
    FTP ftp(vsftpd.serveur(), vsftpd.secrets(), DelaisFTP{std::chrono::seconds(2), std::chrono::seconds(2)});
    finDe(ftp.connecter());

    vsftpd.suspendre();
    EXPECT_EQ(echecDe(ftp.lister(u"/"_s)), ErreurDEnvoi::sansReponse()); // on the open connection
    finDe(ftp.deconnecter());
    EXPECT_EQ(echecDe(ftp.connecter()), ErreurDEnvoi::sansReponse()); // a new one, never greeted
    vsftpd.reprendre();
}

} // namespace
