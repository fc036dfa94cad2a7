// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/Protocols/SFTP.h"

#include "Sending/Protocols/AvecDelai.h"

#include "support/DisquePleinDeTest.h"
#include "support/ServeurSSHDeTest.h"

#include "support/FinDeTache.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// Failures shown by their case and text.
void PrintTo(const ErreurDEnvoi& erreur, std::ostream* sortie)
{
    *sortie << static_cast<int>(erreur.cas()) << " \"" << erreur.texte().toStdString() << '"';
}

namespace {

// What an operation threw, or none when it succeeded.
template <typename T>
std::optional<ErreurDEnvoi> echec(QCoro::Task<T>&& tache)
{
    try {
        finDe(std::move(tache));
    } catch (const ErreurDEnvoi& erreur) {
        return erreur;
    }
    return std::nullopt;
}

QByteArray octetsAuHasard(qint64 taille, quint32 graine)
{
    QByteArray octets(taille, Qt::Uninitialized);
    QRandomGenerator hasard(graine);
    for (char& o : octets)
        o = static_cast<char>(hasard.bounded(256));
    return octets;
}

bool ecrire(const QString& chemin, const QByteArray& contenu)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::WriteOnly) && fichier.write(contenu) == contenu.size();
}

QByteArray lire(const QString& chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray("<absent>");
}

class ADestinationSFTP : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sshd.pret()) << sshd.erreur().toStdString(); }

    // A record of the test server, with password log-in when the server offers it.
    ServeurDEnvoi fiche() const
    {
        ServeurDEnvoi serveur;
        serveur.adresse = u"127.0.0.1"_s;
        serveur.port = sshd.port();
        serveur.utilisateur = sshd.utilisateur();
        return serveur;
    }

    // A destination that logs in with a new key of that type (password log-in is not always
    // offered), or with the password when `type` is empty.
    std::unique_ptr<SFTP> destination(const QString& type = u"ed25519"_s, DelaisSFTP delais = {})
    {
        ServeurDEnvoi serveur = fiche();
        SecretsDuServeur secrets;
        if (type.isEmpty()) {
            secrets.motDePasse = sshd.motDePasse();
        } else {
            serveur.authentificationParCle = true;
            secrets.clePrivee = sshd.nouvelleCle(type);
        }
        return std::make_unique<SFTP>(serveur, secrets, delais);
    }

    QString local(const QString& nom, const QByteArray& contenu)
    {
        const QString chemin = dossierLocal.filePath(nom);
        EXPECT_TRUE(ecrire(chemin, contenu));
        return chemin;
    }

    void deposer(const QString& relatif, const QByteArray& contenu = QByteArray())
    {
        ASSERT_TRUE(sshd.deposer(relatif, contenu)) << relatif.toStdString();
    }

    ServeurSSHDeTest sshd;
    QTemporaryDir dossierLocal;
};

TEST_F(ADestinationSFTP, logsInWithAPasswordAndReportsTheHostKeyAsSshKeygenPrintsIt)
{
    if (sshd.motDePasse().isEmpty())
        GTEST_SKIP() << "password log-in needs the throw-away account, made only when the tests run as root";
    const std::unique_ptr<SFTP> sftp = destination({});
    EXPECT_EQ(sftp->empreinte(), std::nullopt);
    EXPECT_EQ(echec(sftp->connecter()), std::nullopt);
    EXPECT_EQ(sftp->empreinte(), sshd.empreinteSelonSshKeygen());
    EXPECT_FALSE(sshd.empreinteSelonSshKeygen().isEmpty());

    ServeurDEnvoi mauvais = fiche();
    SFTP refuse(mauvais, SecretsDuServeur{sshd.motDePasse() + u"x"_s, {}, {}});
    EXPECT_EQ(echec(refuse.connecter()), ErreurDEnvoi::identifiantsRefuses());
}

TEST_F(ADestinationSFTP, logsInWithEveryUsableKindOfOpenSSHKey)
{
    const struct {
        QString type;
        QString phrase;       // made with it
        QString phraseDonnee; // given to the destination
        QByteArray autour;    // pasted around the key text
    } cas[] = {
        {u"ed25519"_s, {}, {}, {}},
        {u"rsa"_s, {}, {}, {}},
        {u"ed25519"_s, u"correct horse"_s, u"correct horse"_s, {}},
        {u"rsa"_s, u"  espaces  "_s, u"  espaces  "_s, {}},
        {u"ed25519"_s, {}, {}, "\n\n   "},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(QString(c.type + u" phrase=" + c.phrase).toStdString());
        ServeurDEnvoi serveur = fiche();
        serveur.authentificationParCle = true;
        const QString cle
            = QString::fromUtf8(c.autour) + sshd.nouvelleCle(c.type, c.phrase) + QString::fromUtf8(c.autour);
        SFTP sftp(serveur, SecretsDuServeur{u"pas utilisé"_s, cle, c.phraseDonnee});
        EXPECT_EQ(echec(sftp.connecter()), std::nullopt);
        EXPECT_EQ(echec(sftp.lister({})), std::nullopt);
        finDe(sftp.deconnecter());
    }
}

TEST_F(ADestinationSFTP, refusesUnusableKeysWithTheirOwnReasonBeforeTouchingTheNetwork)
{
    QTemporaryDir pem;
    const QString fichierPem = pem.path() + u"/cle"_s;
    ASSERT_EQ(executer(u"ssh-keygen"_s,
                  {u"-q"_s, u"-t"_s, u"rsa"_s, u"-b"_s, u"1024"_s, u"-m"_s, u"PEM"_s, u"-N"_s, QString(), u"-f"_s,
                      fichierPem}),
        QString());
    const QString chiffree = sshd.nouvelleCle(u"ed25519"_s, u"bonne"_s);
    const struct {
        QString cle;
        QString phrase;
        ErreurDEnvoi attendue;
    } cas[] = {
        {sshd.nouvelleCle(u"ecdsa"_s), {},
            ErreurDEnvoi::cleIllisible(
                u"les clés ECDSA ne sont pas prises en charge ; utilisez une clé ed25519 ou RSA"_s)},
        {chiffree, {}, ErreurDEnvoi::cleIllisible(u"la clé est protégée par une phrase secrète"_s)},
        {chiffree, u"mauvaise"_s, ErreurDEnvoi::cleIllisible()},
        {chiffree, u" bonne"_s, ErreurDEnvoi::cleIllisible()},
        {QString::fromUtf8(lire(fichierPem)), {}, ErreurDEnvoi::cleIllisible()},
        {u"pas une clé"_s, {}, ErreurDEnvoi::cleIllisible()},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.attendue.message().toStdString());
        ServeurDEnvoi serveur = fiche();
        serveur.authentificationParCle = true;
        SFTP sftp(serveur, SecretsDuServeur{{}, c.cle, c.phrase});
        EXPECT_EQ(echec(sftp.connecter()), c.attendue);
        // Nothing reached the server: no host key was seen.
        EXPECT_EQ(sftp.empreinte(), std::nullopt);
    }
}

TEST_F(ADestinationSFTP, refusesAChangedHostKeyBeforeAnyCredentialIsSent)
{
    const QString vraie = sshd.empreinteSelonSshKeygen();
    ASSERT_TRUE(vraie.startsWith(u"SHA256:"_s));
    // The same fingerprint with one letter in the other case (digits, "+" and "/" have no case).
    QString autreCasse = vraie;
    qsizetype lettre = 7;
    while (!autreCasse[lettre].isLetter())
        ++lettre;
    autreCasse[lettre] = autreCasse[lettre].isUpper() ? autreCasse[lettre].toLower() : autreCasse[lettre].toUpper();
    ASSERT_NE(autreCasse, vraie);
    for (const QString& enregistree :
        QStringList{vraie + u"="_s, autreCasse, u"SHA256:uneAutreCleQuiNEstPasLaSienne"_s}) {
        SCOPED_TRACE(enregistree.toStdString());
        ServeurDEnvoi serveur = fiche();
        serveur.empreinteDeLHote = enregistree;
        // A password that would be refused: the refusal must be the host key's.
        SFTP sftp(serveur, SecretsDuServeur{u"faux"_s, {}, {}});
        EXPECT_EQ(echec(sftp.connecter()), ErreurDEnvoi::hoteInconnu(vraie));
        EXPECT_EQ(sftp.empreinte(), vraie);
    }
    EXPECT_FALSE(sshd.journal().contains(u"password for"_s)) << sshd.journal().toStdString();

    ServeurDEnvoi serveur = fiche();
    serveur.empreinteDeLHote = vraie;
    serveur.authentificationParCle = true;
    SFTP reconnu(serveur, SecretsDuServeur{{}, sshd.nouvelleCle(u"ed25519"_s), {}});
    EXPECT_EQ(echec(reconnu.connecter()), std::nullopt);
}

TEST_F(ADestinationSFTP, readsTheFingerprintOfAFirstContactWithoutLoggingIn)
{
    ServeurDEnvoi serveur = fiche();
    serveur.adresse = u" 127.0.0.1\n"_s;
    SFTP sftp(serveur, SecretsDuServeur{u"faux"_s, {}, {}});
    EXPECT_EQ(finDe(sftp.releverLEmpreinte()), sshd.empreinteSelonSshKeygen());
    EXPECT_EQ(sftp.empreinte(), sshd.empreinteSelonSshKeygen());
    EXPECT_FALSE(sshd.journal().contains(u"password for"_s)) << sshd.journal().toStdString();
}

TEST_F(ADestinationSFTP, reachesAServerThatOffersOnlyOlderAlgorithms)
{
    ServeurSSHDeTest ancien(ServeurSSHDeTest::Algorithmes::anciens);
    ASSERT_TRUE(ancien.pret()) << ancien.erreur().toStdString();
    ServeurDEnvoi serveur = fiche();
    serveur.port = ancien.port();
    serveur.authentificationParCle = true;
    SFTP sftp(serveur, SecretsDuServeur{{}, ancien.nouvelleCle(u"ed25519"_s), {}});
    EXPECT_EQ(echec(sftp.connecter()), std::nullopt);
    EXPECT_EQ(sftp.empreinte(), ancien.empreinteSelonSshKeygen());
    EXPECT_EQ(echec(sftp.lister({})), std::nullopt);
}

TEST_F(ADestinationSFTP, saysWhenTheServerCannotBeReached)
{
    for (const auto& [adresse, port] : {std::pair{u"127.0.0.1"_s, 1}, std::pair{u"nulle-part.invalid"_s, 22}}) {
        SCOPED_TRACE(adresse.toStdString());
        ServeurDEnvoi serveur = fiche();
        serveur.adresse = adresse;
        serveur.port = port;
        SFTP sftp(serveur, SecretsDuServeur{u"x"_s, {}, {}});
        EXPECT_EQ(echec(sftp.connecter()), ErreurDEnvoi::injoignable());
        EXPECT_EQ(sftp.empreinte(), std::nullopt);
        // Never connected: leaving is harmless, twice too.
        finDe(sftp.deconnecter());
        finDe(sftp.deconnecter());
    }
}

TEST_F(ADestinationSFTP, makesFoldersLevelByLevelAndSendsFilesChunkByChunk)
{
    const std::unique_ptr<SFTP> sftp = destination();
    ASSERT_EQ(echec(sftp->connecter()), std::nullopt);
    deposer(u"existant"_s);
    deposer(u"fichier"_s, "pas un dossier");

    EXPECT_EQ(echec(sftp->creerDossier(sshd.depot() + u"/existant/photos/2024"_s)), std::nullopt);
    EXPECT_TRUE(QFileInfo(sshd.depot() + u"/existant/photos/2024"_s).isDir());
    // A level that exists as a file is left to the operations that follow.
    EXPECT_EQ(echec(sftp->creerDossier(u"fichier"_s)), std::nullopt);
    EXPECT_EQ(echec(sftp->creerDossier(u"/"_s)), std::nullopt);

    const qint64 taille = 2 * SFTP::tailleDeBloc + SFTP::tailleDeBloc / 2;
    const QByteArray contenu = octetsAuHasard(taille, 7);
    QList<qint64> progres;
    EXPECT_EQ(echec(sftp->envoyer(local(u"a.jpg"_s, contenu), u"existant/photos/2024/a.jpg"_s, 0,
                  [&](qint64 n) { progres.append(n); })),
        std::nullopt);
    EXPECT_EQ(progres, (QList<qint64>{SFTP::tailleDeBloc, 2 * SFTP::tailleDeBloc, taille}));
    EXPECT_EQ(lire(sshd.depot() + u"/existant/photos/2024/a.jpg"_s), contenu);
    EXPECT_EQ(finDe(sftp->tailleDistante(u"existant/photos/2024/a.jpg"_s)), taille);
    EXPECT_EQ(finDe(sftp->tailleDistante(u"existant/photos/2024/b.jpg"_s)), std::nullopt);

    // A shorter file sent over it from the start replaces it whole; an empty one empties it.
    EXPECT_EQ(echec(sftp->envoyer(local(u"court"_s, "court"), u"existant/photos/2024/a.jpg"_s, 0, {})), std::nullopt);
    EXPECT_EQ(lire(sshd.depot() + u"/existant/photos/2024/a.jpg"_s), "court");
    progres.clear();
    EXPECT_EQ(echec(sftp->envoyer(
                  local(u"vide"_s, {}), u"existant/photos/2024/a.jpg"_s, 0, [&](qint64 n) { progres.append(n); })),
        std::nullopt);
    EXPECT_EQ(lire(sshd.depot() + u"/existant/photos/2024/a.jpg"_s), QByteArray());
    EXPECT_TRUE(progres.isEmpty());
}

TEST_F(ADestinationSFTP, resumesAnUploadToIdenticalBytesWithoutTouchingWhatCameBefore)
{
    const std::unique_ptr<SFTP> sftp = destination(u"rsa"_s);
    ASSERT_EQ(echec(sftp->connecter()), std::nullopt);
    const QByteArray contenu = octetsAuHasard(3 * SFTP::tailleDeBloc + 12345, 11);
    const QString fichier = local(u"b.jpg"_s, contenu);

    // What an interrupted upload left: the first bytes, then nothing.
    const qint64 arret = SFTP::tailleDeBloc + 777;
    deposer(u"b.jpg"_s, contenu.left(arret));
    QList<qint64> progres;
    EXPECT_EQ(echec(sftp->envoyer(fichier, u"b.jpg"_s, arret, [&](qint64 n) { progres.append(n); })), std::nullopt);
    EXPECT_EQ(lire(sshd.depot() + u"/b.jpg"_s), contenu);
    ASSERT_FALSE(progres.isEmpty());
    EXPECT_EQ(progres.first(), SFTP::tailleDeBloc);
    EXPECT_EQ(progres.last(), contenu.size() - arret);

    // What a server that carried out a chunk's writes out of order may leave when cut: a gap
    // inside the last chunk, below the size it reports. The upload goes on from a point before it.
    QByteArray troue = contenu.left(2 * SFTP::tailleDeBloc - 100);
    troue.replace(SFTP::tailleDeBloc, SFTP::tailleDeMorceau, QByteArray(SFTP::tailleDeMorceau, '\0'));
    deposer(u"d.jpg"_s, troue);
    EXPECT_EQ(echec(sftp->envoyer(fichier, u"d.jpg"_s, sftp->repriseSure(troue.size()), {})), std::nullopt);
    EXPECT_EQ(lire(sshd.depot() + u"/d.jpg"_s), contenu);

    // The bytes before the offset are the server's: kept as they are.
    deposer(u"c.jpg"_s, QByteArray(100, 'X'));
    EXPECT_EQ(echec(sftp->envoyer(fichier, u"c.jpg"_s, 100, {})), std::nullopt);
    EXPECT_EQ(lire(sshd.depot() + u"/c.jpg"_s), QByteArray(100, 'X') + contenu.mid(100));

    // Resuming at the very end writes nothing and truncates nothing.
    EXPECT_EQ(echec(sftp->envoyer(fichier, u"c.jpg"_s, contenu.size(), {})), std::nullopt);
    EXPECT_EQ(lire(sshd.depot() + u"/c.jpg"_s).size(), contenu.size());
}

// The writes of a chunk all leave before their replies are read. A server that refuses them
// fails the upload with its refusal, and every reply is read first: the same connection serves
// the requests that follow, the ones read back by the destination itself included.
TEST_F(ADestinationSFTP, readsEveryReplyOfARefusedChunkAndKeepsItsConnection)
{
    ServeurSSHDeTest sansEcriture(ServeurSSHDeTest::Algorithmes::actuels, u"write"_s);
    ASSERT_TRUE(sansEcriture.pret()) << sansEcriture.erreur().toStdString();
    ServeurDEnvoi serveur = fiche();
    serveur.port = sansEcriture.port();
    serveur.utilisateur = sansEcriture.utilisateur();
    serveur.authentificationParCle = true;
    SFTP sftp(serveur, SecretsDuServeur{{}, sansEcriture.nouvelleCle(u"ed25519"_s), {}});
    ASSERT_EQ(echec(sftp.connecter()), std::nullopt);

    const QString fichier = local(u"a.jpg"_s, octetsAuHasard(2 * SFTP::tailleDeBloc + 99, 5));
    QList<qint64> progres;
    for (int envoi = 0; envoi < 2; ++envoi) {
        SCOPED_TRACE(envoi);
        EXPECT_EQ(echec(sftp.envoyer(fichier, u"a.jpg"_s, 0, [&](qint64 n) { progres.append(n); })),
            ErreurDEnvoi::accesRefuse(u"a.jpg"_s));
    }
    EXPECT_TRUE(progres.isEmpty());
    EXPECT_EQ(finDe(sftp.tailleDistante(u"a.jpg"_s)), 0);
    EXPECT_EQ(echec(sftp.renommer(u"a.jpg"_s, u"b.jpg"_s)), std::nullopt);
    EXPECT_EQ(finDe(sftp.lister({})), QStringList{u"b.jpg"_s});
    EXPECT_EQ(sansEcriture.journal().count(u"Accepted publickey"_s), 1) << sansEcriture.journal().toStdString();
}

TEST_F(ADestinationSFTP, listsAndRemovesFilesAndTakesAMissingOneForDone)
{
    const std::unique_ptr<SFTP> sftp = destination();
    ASSERT_EQ(echec(sftp->connecter()), std::nullopt);
    deposer(u"un.jpg"_s, "1");
    deposer(u"deux.jpg"_s, "2");

    QStringList noms = finDe(sftp->lister({}));
    noms.sort();
    EXPECT_EQ(noms, (QStringList{u"deux.jpg"_s, u"un.jpg"_s}));
    EXPECT_EQ(finDe(sftp->lister(sshd.depot())).size(), 2);

    EXPECT_EQ(echec(sftp->supprimer(u"un.jpg"_s)), std::nullopt);
    EXPECT_FALSE(QFile::exists(sshd.depot() + u"/un.jpg"_s));
    EXPECT_EQ(echec(sftp->supprimer(u"un.jpg"_s)), std::nullopt);
    EXPECT_EQ(finDe(sftp->lister(u"."_s)), QStringList{u"deux.jpg"_s});
    deposer(u"vide"_s);
    EXPECT_EQ(finDe(sftp->lister(u"vide"_s)), QStringList());
}

TEST_F(ADestinationSFTP, namesThePathThatIsMissingOrForbidden)
{
    const std::unique_ptr<SFTP> sftp = destination();
    ASSERT_EQ(echec(sftp->connecter()), std::nullopt);
    EXPECT_EQ(echec(sftp->lister(u"absent"_s)), ErreurDEnvoi::dossierIntrouvable(u"absent"_s));
    EXPECT_EQ(echec(sftp->envoyer(local(u"a"_s, "a"), u"absent/a.jpg"_s, 0, {})),
        ErreurDEnvoi::dossierIntrouvable(u"absent/a.jpg"_s));
    EXPECT_EQ(echec(sftp->envoyer(dossierLocal.filePath(u"nulle-part"_s), u"a.jpg"_s, 0, {})),
        ErreurDEnvoi::autre(u"Fichier introuvable."_s));

    if (::geteuid() != 0)
        GTEST_SKIP() << "a folder the served account may not write needs another owner, so root";
    // Owned by root, not by the served account.
    const QString interdit = sshd.depot() + u"/interdit"_s;
    ASSERT_TRUE(QDir().mkpath(interdit));
    ASSERT_EQ(::chown(QFile::encodeName(interdit).constData(), 0, 0), 0);
    EXPECT_EQ(echec(sftp->creerDossier(u"interdit/a/b"_s)), ErreurDEnvoi::accesRefuse(u"interdit/a"_s));
}

TEST_F(ADestinationSFTP, givesUpOnAStalledServerAndReconnectsForTheNextOperation)
{
    DelaisSFTP courts;
    courts.requete = 1s;
    courts.bloc = 1s;
    courts.fermetureApresEchec = 500ms;
    const std::unique_ptr<SFTP> sftp = destination(u"ed25519"_s, courts);
    ASSERT_EQ(echec(sftp->connecter()), std::nullopt);
    // What every request that passes its limit says.
    const ErreurDEnvoi muet = [] {
        try {
            serveurMuet();
        } catch (const ErreurDEnvoi& erreur) {
            return erreur;
        }
        return ErreurDEnvoi::annule();
    }();
    EXPECT_EQ(muet.cas(), ErreurDEnvoi::Cas::reseau) << "tried again by the send queue";

    sshd.suspendre();
    EXPECT_EQ(echec(sftp->tailleDistante(u"a.jpg"_s)), muet);
    sshd.reprendre();
    deposer(u"a.jpg"_s, "abc");
    EXPECT_EQ(finDe(sftp->tailleDistante(u"a.jpg"_s)), 3);

    // A write that stalls: the chunk's limit, then the file is closed under its own short limit.
    const QString gros = local(u"gros"_s, octetsAuHasard(8 * SFTP::tailleDeBloc, 3));
    sshd.suspendre();
    EXPECT_EQ(echec(sftp->envoyer(gros, u"gros.jpg"_s, 0, {})), muet);
    sshd.reprendre();
    EXPECT_EQ(echec(sftp->envoyer(gros, u"gros.jpg"_s, 0, {})), std::nullopt);
    EXPECT_EQ(lire(sshd.depot() + u"/gros.jpg"_s), lire(gros));
    EXPECT_EQ(sftp->empreinte(), sshd.empreinteSelonSshKeygen());
}

// A server whose disk fills says only that a write failed; its free space tells why. The send
// then says so, as every protocol does for a full server (the batch stops there), and leaves
// nothing of the file on the full disk.
TEST_F(ADestinationSFTP, saysThatTheServerHasNoRoomLeftAndLeavesNothingThere)
{
    const QString dossier = sshd.depot() + u"/plein"_s;
    DisquePleinDeTest disque(dossier, 2 << 20);
    if (!disque.pret())
        GTEST_SKIP() << disque.erreur().toStdString();
    deposer(u"plein"_s);
    const std::unique_ptr<SFTP> sftp = destination();
    ASSERT_EQ(echec(sftp->connecter()), std::nullopt);

    // Full in the middle of a file, then from its first byte.
    const QString gros = local(u"gros.jpg"_s, octetsAuHasard(3 * SFTP::tailleDeBloc, 9));
    EXPECT_EQ(echec(sftp->envoyer(gros, u"plein/plein09.jpg"_s, 0, {})), ErreurDEnvoi::espaceInsuffisant());
    EXPECT_EQ(QDir(dossier).entryList(QDir::Files | QDir::Hidden), QStringList()) << "nothing left over";
    ASSERT_TRUE(disque.remplir());
    EXPECT_EQ(echec(sftp->envoyer(gros, u"plein/plein10.jpg"_s, 0, {})), ErreurDEnvoi::espaceInsuffisant());
    EXPECT_EQ(QDir(dossier).entryList(QDir::Files | QDir::Hidden), QStringList{u"remplissage"_s});
    ASSERT_TRUE(QFile::remove(dossier + u"/remplissage"_s));
    // The same connection still serves.
    EXPECT_EQ(echec(sftp->envoyer(local(u"petit.jpg"_s, "petit"), u"plein/petit.jpg"_s, 0, {})), std::nullopt);
}

// A server that confirms every write of an upload and then never answers its close: what arrived
// is measured, over a new connection, before the file is sent again. It is all there.
TEST_F(ADestinationSFTP, measuresAWholeUploadWhoseCloseWentUnansweredBeforeSendingItAgain)
{
    DelaisSFTP courts;
    courts.requete = 1s;
    const std::unique_ptr<SFTP> sftp = destination(u"ed25519"_s, courts);
    ASSERT_EQ(echec(sftp->connecter()), std::nullopt);
    const QByteArray contenu = octetsAuHasard(2 * SFTP::tailleDeBloc + 5, 13);
    const QString fichier = local(u"a.jpg"_s, contenu);

    std::thread reveil;
    const auto progression = [&](qint64 octets) {
        if (octets < contenu.size() || reveil.joinable())
            return;
        // Every write is confirmed: the server stops before the close and comes back after its
        // limit.
        sshd.suspendre();
        reveil = std::thread([this] {
            std::this_thread::sleep_for(2500ms);
            sshd.reprendre();
        });
    };
    const std::optional<ErreurDEnvoi> erreur = echec(sftp->envoyer(fichier, u"a.jpg"_s, 0, progression));
    if (reveil.joinable())
        reveil.join();
    EXPECT_EQ(erreur, std::nullopt);
    EXPECT_EQ(lire(sshd.depot() + u"/a.jpg"_s), contenu);
}

// The SSH library's log quotes what the server sent, here a greeting made of terminal escapes:
// only a plain text of it reaches standard error.
TEST_F(ADestinationSFTP, printsOnlyAPlainTextOfWhatTheServerSaysInTheLibrarysLog)
{
    const int ecoute = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(ecoute, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t longueur = sizeof adresse;
    ASSERT_EQ(::bind(ecoute, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
    ASSERT_EQ(::listen(ecoute, 1), 0);
    ASSERT_EQ(::getsockname(ecoute, reinterpret_cast<sockaddr*>(&adresse), &longueur), 0);
    std::thread pair([ecoute] {
        const int client = ::accept(ecoute, nullptr, nullptr);
        if (client < 0)
            return;
        const QByteArray salut = "SSH-3.0-\x1b[2J\x1b]0;titre\x07PIEGE\x1b[31m\tROUGE\x08\x08\n";
        (void)::send(client, salut.constData(), size_t(salut.size()), MSG_NOSIGNAL);
        char octet = 0;
        while (::recv(client, &octet, 1, 0) > 0) {
        }
        ::close(client);
    });
    ServeurDEnvoi serveur = fiche();
    serveur.port = ntohs(adresse.sin_port);
    SFTP sftp(serveur, SecretsDuServeur{u"x"_s, {}, {}});
    ::testing::internal::CaptureStderr();
    const std::optional<ErreurDEnvoi> erreur = echec(sftp.connecter());
    const QString journal = QString::fromStdString(::testing::internal::GetCapturedStderr());
    ::shutdown(ecoute, SHUT_RDWR);
    pair.join();
    ::close(ecoute);
    EXPECT_NE(erreur, std::nullopt);
    EXPECT_TRUE(journal.contains(u"PIEGE"_s)) << journal.toStdString();
    for (const QChar c : journal)
        EXPECT_TRUE(c == u'\n' || c.category() != QChar::Other_Control) << int(c.unicode());
}

// A stop reaches a connection whose server took it but never answers: its handshake ends then,
// long before the connection's own limit.
TEST_F(ADestinationSFTP, isStoppedDuringTheHandshakeOfAServerThatNeverAnswers)
{
    DelaisSFTP longs;
    longs.connexion = 10min;
    const std::unique_ptr<SFTP> sftp = destination(u"ed25519"_s, longs);
    sshd.suspendre();
    auto connexion = sftp->connecter();
    sftp->annuler();
    const std::optional<ErreurDEnvoi> erreur = echec(std::move(connexion));
    sshd.reprendre();
    EXPECT_EQ(erreur, ErreurDEnvoi::annule());

    // A new connection is not held by the stop.
    EXPECT_EQ(echec(sftp->connecter()), std::nullopt);
}

TEST(TheSFTPProtocol, isRegisteredAsTheFactoryOfSftpRecords)
{
    RegistreDeDestinations registre;
    SFTP::enregistrer(registre);
    ServeurDEnvoi serveur;
    serveur.protocole = ProtocoleDEnvoi::sftp;
    const std::unique_ptr<Destination> destination = registre.fabriquer(serveur, {});
    EXPECT_NE(dynamic_cast<SFTP*>(destination.get()), nullptr);
    auto* observateur = dynamic_cast<ObservateurDeLHote*>(destination.get());
    ASSERT_NE(observateur, nullptr);
    EXPECT_EQ(observateur->empreinte(), std::nullopt);
}

} // namespace
