// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/TestDeConnexion.h"

#include "DestinationScriptee.h"
#include "Models/Langues/LangueInterface.h"
#include "Sending/Protocols/SFTP.h"
#include "support/FinDeTache.h"
#include "support/ServeurSSHDeTest.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using TestDeConnexion::Bilan;

namespace {

// Runs the connection test against a scripted server held in memory, then against a real SSH
// server, and compares the Bilan it returns. A scripted test first sets the state of `distant`;
// lancer() then runs the task to its end through the registry, and the test reads back both the
// Bilan and what the run left in `distant`. Probe files in the local temporary folder are found by
// name, so the folder must hold none with this prefix beforehand.
QStringList temoinsLocaux()
{
    return QDir(QDir::tempPath()).entryList({u"pictavo-test-*"_s}, QDir::Files);
}

class AConnectionTest : public ::testing::Test {
protected:
    std::shared_ptr<ServeurScripte> distant = std::make_shared<ServeurScripte>();
    // Only ftp is registered in SetUp; namesAProtocolThatIsNotAvailable relies on sftp being
    // absent.
    RegistreDeDestinations registre;

    void SetUp() override { registre.enregistrer(ProtocoleDEnvoi::ftp, DestinationScriptee::fabrique(distant)); }
    void TearDown() override
    {
        EXPECT_TRUE(temoinsLocaux().isEmpty()) << "no probe file stays in the temporary folder";
        // The current language outlives a test, and most expected texts here are French, so it is
        // put back even after a test that switched to English.
        definirLangueCourante(LangueInterface::francais);
    }

    static ServeurDEnvoi serveur(ProtocoleDEnvoi protocole = ProtocoleDEnvoi::ftp)
    {
        ServeurDEnvoi s;
        s.protocole = protocole;
        s.cheminDistant = u"/photos"_s;
        return s;
    }

    Bilan lancer(const ServeurDEnvoi& s = serveur()) { return finDe(TestDeConnexion::lancer(s, {}, registre)); }
};

TEST_F(AConnectionTest, runsEveryStepAndLeavesNoProbeBehind)
{
    // A file already in the folder makes the listing count 1, and shows at the end that the
    // cleanup removes the probe and nothing else.
    distant->fichiers.insert(u"/photos/deja.jpg"_s, "x");
    const Bilan bilan = lancer();
    EXPECT_EQ(bilan.etapes,
        (QStringList{traduire(u"Connexion établie."_s), u"Dossier distant lu : 1 élément."_s,
            traduire(u"Un fichier témoin a été écrit, vérifié, puis supprimé."_s)}));
    EXPECT_EQ(bilan.erreur, std::nullopt);
    EXPECT_EQ(bilan.empreinte, std::nullopt);
    // ASSERT, because first() below needs a non-empty list.
    ASSERT_EQ(distant->envois.size(), 1);
    EXPECT_TRUE(distant->envois.first().chemin.startsWith(u"/photos/pictavo-test-"_s));
    EXPECT_TRUE(distant->envois.first().local.startsWith("Pictavo \xe2\x80\x94 test de connexion, 20"));
    EXPECT_TRUE(distant->envois.first().local.endsWith("Z\n"));
    EXPECT_EQ(distant->fichiers.keys(), QList<QString>{u"/photos/deja.jpg"_s});
    EXPECT_EQ(distant->deconnexions, 1);
}

TEST_F(AConnectionTest, endsAtTheFailingStepWithItsText)
{
    const QString connexion = traduire(u"Connexion établie."_s);
    const QString listage = u"Dossier distant lu : 0 élément."_s;
    // An empty `erreur` marks the case whose message depends on the probe's size and is built in
    // the loop. `temoinReste` says whether the scripted server still holds a file afterwards.
    struct Cas {
        const char* nom;
        std::function<void(ServeurScripte&)> script;
        QStringList etapes;
        QString erreur;
        bool temoinReste;
    };
    // Expected for a refused access and for a missing folder alike: the listing has just
    // succeeded, so a failure to write is reported as a read-only account.
    const QString lectureSeule
        = traduire(u"Le dossier se lit, mais le serveur refuse d'y écrire : ce compte n'a que le droit de lecture."_s);
    const QList<Cas> cas{
        {"refused login", [](ServeurScripte& s) { s.refusALaConnexion = ErreurDEnvoi::identifiantsRefuses(); }, {},
            ErreurDEnvoi::identifiantsRefuses().message(), false},
        {"read-only account", [](ServeurScripte& s) { s.erreurDEnvoi = ErreurDEnvoi::accesRefuse(u"non"_s); },
            {connexion, listage}, lectureSeule, true},
        {"missing folder on upload",
            [](ServeurScripte& s) { s.erreurDEnvoi = ErreurDEnvoi::dossierIntrouvable(u"/photos"_s); },
            {connexion, listage}, lectureSeule, true},
        {"broken upload", [](ServeurScripte& s) { s.erreurDEnvoi = ErreurDEnvoi::reseau(); }, {connexion, listage},
            ErreurDEnvoi::reseau().message(), true},
        {"probe of another size", [](ServeurScripte& s) { s.taillesFausses = 1; }, {connexion, listage}, {}, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        *distant = ServeurScripte{};
        c.script(*distant);
        const Bilan bilan = lancer();
        EXPECT_EQ(bilan.etapes, c.etapes);
        ASSERT_TRUE(bilan.erreur.has_value());
        if (!c.erreur.isEmpty()) {
            EXPECT_EQ(*bilan.erreur, c.erreur);
        } else {
            // The scripted size is one byte short: a probe of 50 bytes would be reported with 50
            // and 49.
            const qint64 taille = distant->envois.first().local.size();
            EXPECT_EQ(*bilan.erreur, ErreurDEnvoi::tailleDifferente(taille, taille - 1).message());
        }
        EXPECT_EQ(!distant->fichiers.isEmpty(), c.temoinReste);
        EXPECT_EQ(distant->deconnexions, 1) << "disconnected after any outcome";
    }
}

TEST_F(AConnectionTest, countsTheRemoteEntriesByTheRuleOfTheInterfaceLanguage)
{
    // Zero takes the plural in English ("0 items") but the singular in French ("0 élément"), so
    // both languages are tried at 0. Step 1 is the listing, after the connection.
    definirLangueCourante(LangueInterface::anglais);
    EXPECT_EQ(lancer().etapes.value(1), u"Remote folder read: 0 items."_s);
    // The count is 1 only if the previous run deleted its probe, since the runs share `distant`.
    distant->fichiers.insert(u"/photos/a.jpg"_s, "a");
    EXPECT_EQ(lancer().etapes.value(1), u"Remote folder read: 1 item."_s);
    definirLangueCourante(LangueInterface::francais);
    distant->fichiers.clear();
    EXPECT_EQ(lancer().etapes.value(1), u"Dossier distant lu : 0 élément."_s);
}

TEST_F(AConnectionTest, namesAProtocolThatIsNotAvailable)
{
    const Bilan bilan = lancer(serveur(ProtocoleDEnvoi::sftp));
    // The whole Bilan is compared: no step, the error, no fingerprint, nothing to accept. The
    // missing protocol is reported before any connection is made.
    EXPECT_EQ(bilan, (Bilan{{}, ErreurDEnvoi::protocoleIndisponible(ProtocoleDEnvoi::sftp).message(), {}, false}));
    EXPECT_TRUE(bilan.erreur->contains(u"SFTP"_s));
    EXPECT_EQ(distant->connexions, 0);
}

// Against OpenSSH: the host key of a first contact is only shown; the test logs in once the user
// has accepted it.
TEST(AConnectionTestOverSFTP, showsTheHostKeyOfAFirstContactAndLogsInOnlyOnceItIsAccepted)
{
    ServeurSSHDeTest sshd;
    ASSERT_TRUE(sshd.pret()) << sshd.erreur().toStdString();
    RegistreDeDestinations registre;
    SFTP::enregistrer(registre);
    ServeurDEnvoi serveur = sshd.serveur();
    serveur.authentificationParCle = true;
    const SecretsDuServeur secrets{{}, sshd.nouvelleCle(u"ed25519"_s), {}};

    const Bilan premier = finDe(TestDeConnexion::lancer(serveur, secrets, registre));
    // A first contact is not an error: no step and no message, just the fingerprint and the flag
    // asking for its acceptance.
    EXPECT_EQ(premier, (Bilan{{}, {}, sshd.empreinteSelonSshKeygen(), true}));
    // Must be read before the second run, whose log-in would add to the same journal.
    EXPECT_FALSE(sshd.journal().contains(u"Accepted"_s)) << "no log-in before the key is accepted";

    // Storing the fingerprint in the server's settings is what accepts the key; the second run
    // still returns it, but no longer asks.
    serveur.empreinteDeLHote = *premier.empreinte;
    const Bilan accepte = finDe(TestDeConnexion::lancer(serveur, secrets, registre));
    EXPECT_EQ(accepte.erreur, std::nullopt);
    EXPECT_EQ(accepte.etapes.size(), 3);
    EXPECT_EQ(accepte.empreinte, sshd.empreinteSelonSshKeygen());
    EXPECT_FALSE(accepte.empreinteAAccepter);
    EXPECT_TRUE(QDir(sshd.depot()).entryList({u"pictavo-test-*"_s}).isEmpty()) << "the remote probe is deleted";
    // This test stands outside the fixture, so it makes the local check of TearDown itself.
    EXPECT_TRUE(temoinsLocaux().isEmpty());
}

} // namespace
