// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Export/ServeursSheet.h"
#include "Views/Sheets/Export/BoutonDeListe.h"
#include "Views/Sheets/Export/FicheServeur.h"

#include "Models/Langues/LangueInterface.h"
#include "Sending/CoffreDuTrousseau.h"
#include "Sending/FabriquesDeDestination.h"
#include "Sending/Protocols/SFTP.h"
#include "Sending/ServeursDEnvoi.h"
#include "Views/Kit/Base/BoutonProeminent.h"
#include "Views/Kit/Indicateurs/RoueDActivite.h"
#include "Views/support/Instantanes.h"
#include "platform/Defaults/UserDefaults.h"
#include "support/ServeurSSHDeTest.h"
#include "support/ServiceDeSecretsDeTest.h"
#include "support/SousLInterface.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The keychain vault of a service of the test's own, counting the writes it is asked for.
class CoffreObserve : public Coffre {
public:
    explicit CoffreObserve(const QString& service) : trousseau(service) {}

    std::optional<SecretsDuServeur> lire(const QUuid& id) override { return trousseau.lire(id); }
    std::optional<ErreurDeTrousseau> enregistrer(
        const SecretsDuServeur& secrets, const QUuid& id, const QString& libelle) override
    {
        ecritures.append({id, secrets});
        return trousseau.enregistrer(secrets, id, libelle);
    }
    void effacer(const QUuid& id) override { trousseau.effacer(id); }
    void toutEffacer() override { trousseau.toutEffacer(); }

    [[nodiscard]] const QString& service() const { return trousseau.service(); }

    CoffreDuTrousseau trousseau;
    QList<std::pair<QUuid, SecretsDuServeur>> ecritures;
};

QString serviceNeuf()
{
    return u"com.pictavo.tests.feuille."_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The servers sheet over a server list of its own, kept in the Secret Service of the tests, with
// the SFTP protocol reaching the loopback sshd.
class TheServersSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString echec = ServiceDeSecretsDeTest::demarrer();
        ASSERT_TRUE(echec.isEmpty()) << echec.toStdString();
        SFTP::enregistrer(registre);
    }

    QTemporaryDir dossier;
    UserDefaults defauts{dossier.filePath(u"reglages.json"_s)};
    CoffreObserve coffre{serviceNeuf()};
    ServeursDEnvoi serveurs{defauts, coffre};
    RegistreDeDestinations registre;
    int fermetures = 0;
    SousLInterface langue{LangueInterface::francais};

    std::unique_ptr<ServeursSheet> feuille()
    {
        auto f = std::make_unique<ServeursSheet>([this] { ++fermetures; }, serveurs, registre);
        f->resize(720, 560);
        return f;
    }

    static ServeurDEnvoi serveur(const QString& nom)
    {
        ServeurDEnvoi s;
        s.nom = nom;
        s.adresse = u"depot.example"_s;
        s.utilisateur = u"moi"_s;
        return s;
    }

    QList<ServeurDEnvoi> deuxServeursEnregistres()
    {
        const QList<ServeurDEnvoi> liste{serveur(u"Studio"_s), serveur(u"Agence"_s)};
        EXPECT_TRUE(serveurs
                        .remplacer(liste,
                            {{liste[0].id, {u"mot de passe"_s, {}, {}}},
                                {liste[1].id, {{}, u"-----BEGIN OPENSSH PRIVATE KEY-----\n"_s, u"phrase"_s}}})
                        .isEmpty());
        coffre.ecritures.clear();
        return liste;
    }

    static void attendreLaFinDuTest(ServeursSheet& f)
    {
        const QDeadlineTimer limite(60s);
        while (f.editeur().testEnCours() && !limite.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(f.editeur().testEnCours()) << "the connection test did not end";
    }

    static void taper(FicheServeur& fiche, const QString& champ, const QString& texte)
    {
        auto* ligne = qobject_cast<QLineEdit*>(fiche.champ(champ));
        ASSERT_NE(ligne, nullptr) << champ.toStdString();
        ligne->selectAll();
        QTest::keyClick(ligne, Qt::Key_Backspace);
        QTest::keyClicks(ligne, texte);
    }
};

TEST_F(TheServersSheet, startsEmptyWithTheDeleteAndTestButtonsDisabled)
{
    auto f = feuille();
    disposer(*f);
    EXPECT_FALSE(f->vide()->isHidden());
    EXPECT_FALSE(f->invite()->isHidden());
    EXPECT_FALSE(f->boutonSupprimer()->isEnabled());
    EXPECT_FALSE(f->boutonTester()->isEnabled());
    EXPECT_FALSE(f->roueDuTest()->tourne());
    // "Enregistrer" is the prominent button.
    EXPECT_EQ(f->boutonEnregistrer()->palette().color(QPalette::Button), fondProeminent(f.get()));
    enregistrerInstantanes(*f, u"ServeursSheet-vide"_s);

    QTest::mouseClick(f->boutonAjouter(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(f->lignes().size(), 1);
    EXPECT_EQ(f->lignes()[0]->accessibleName(), u"Nouveau serveur"_s);
    ASSERT_NE(f->fiche(), nullptr);
    EXPECT_EQ(qobject_cast<QLineEdit*>(f->fiche()->champ(u"port"_s))->text(), u"22"_s);
    EXPECT_TRUE(f->boutonSupprimer()->isEnabled());

    QTest::mouseClick(f->boutonTester(), Qt::LeftButton);
    EXPECT_EQ(
        f->probleme()->text(), u"Il manque, pour « Nouveau serveur » : l'adresse du serveur, le nom d'utilisateur."_s);
    EXPECT_FALSE(f->editeur().testEnCours());
    enregistrerInstantanes(*f, u"ServeursSheet-nouveau"_s);
}

// A first contact shows the server's key; it goes into the draft only once accepted, and the
// test then logs in against it.
TEST_F(TheServersSheet, recordsTheHostKeyAsShownOnlyOnceTheUserAcceptsItAndKeepsItOverASecondTest)
{
    ServeurSSHDeTest sshd;
    ASSERT_TRUE(sshd.pret()) << sshd.erreur().toStdString();
    const QString cle = sshd.nouvelleCle(u"ed25519"_s);
    const QString fichierDeCle = dossier.filePath(u"id_ed25519"_s);
    {
        QFile f(fichierDeCle);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(cle.toUtf8());
    }
    auto f = feuille();
    disposer(*f);
    f->ajouter();
    FicheServeur& fiche = *f->fiche();
    taper(fiche, u"nom"_s, u"Local"_s);
    taper(fiche, u"adresse"_s, sshd.serveur().adresse);
    taper(fiche, u"port"_s, QString::number(sshd.port()));
    taper(fiche, u"utilisateur"_s, sshd.utilisateur());
    taper(fiche, u"dossier"_s, sshd.serveur().cheminDistant);
    for (QPushButton* bouton : fiche.findChildren<QPushButton*>())
        if (bouton->text() == u"Clé SSH"_s)
            QTest::mouseClick(bouton, Qt::LeftButton);
    ASSERT_TRUE(f->editeur().brouillonChoisi()->serveur.authentificationParCle);
    fiche.setChoixDeFichier([&](QWidget*) { return fichierDeCle; });
    fiche.choisirLaCle();
    ASSERT_EQ(f->editeur().brouillonChoisi()->serveur.nomDeLaCle, u"id_ed25519"_s);

    QTest::mouseClick(f->boutonTester(), Qt::LeftButton);
    EXPECT_TRUE(f->editeur().testEnCours());
    EXPECT_FALSE(f->boutonTester()->isEnabled());
    // While it runs the button shows its turning indicator before "Test en cours…".
    EXPECT_EQ(f->boutonTester()->text(), u"Test en cours…"_s);
    EXPECT_TRUE(f->roueDuTest()->tourne());
    EXPECT_FALSE(f->boutonTester()->icon().isNull());
    enregistrerInstantanes(*f, u"ServeursSheet-testEnCours"_s);
    attendreLaFinDuTest(*f);
    EXPECT_FALSE(f->roueDuTest()->tourne());
    EXPECT_TRUE(f->boutonTester()->icon().isNull());
    EXPECT_EQ(f->boutonTester()->text(), u"Tester la connexion"_s);
    ASSERT_TRUE(f->editeur().test().has_value());
    EXPECT_TRUE(f->editeur().test()->empreinteAAccepter);
    EXPECT_EQ(f->editeur().brouillonChoisi()->serveur.empreinteDeLHote, QString()) << "not before acceptance";
    EXPECT_FALSE(f->fiche()->boutonAccepter()->isHidden());
    EXPECT_TRUE(
        qobject_cast<QLabel*>(f->fiche()->champ(u"lignesDuTest"_s))->text().contains(sshd.empreinteSelonSshKeygen()));
    enregistrerInstantanes(*f, u"ServeursSheet-cleAAccepter"_s);

    QTest::mouseClick(f->fiche()->boutonAccepter(), Qt::LeftButton);
    EXPECT_EQ(f->editeur().brouillonChoisi()->serveur.empreinteDeLHote, sshd.empreinteSelonSshKeygen());
    attendreLaFinDuTest(*f);
    ASSERT_TRUE(f->editeur().test().has_value());
    EXPECT_EQ(f->editeur().test()->erreur, std::nullopt);
    EXPECT_EQ(f->editeur().test()->etapes.size(), 3);
    EXPECT_EQ(*f->fiche()->libelleDeLaRangee(u"empreinte"_s), u"Clé du serveur"_s);
    enregistrerInstantanes(*f, u"ServeursSheet-testReussi"_s);

    f->tester();
    attendreLaFinDuTest(*f);
    EXPECT_EQ(f->editeur().test()->erreur, std::nullopt);
    EXPECT_EQ(f->editeur().brouillonChoisi()->serveur.empreinteDeLHote, sshd.empreinteSelonSshKeygen());

    f->enregistrer();
    EXPECT_EQ(fermetures, 1);
    ASSERT_EQ(serveurs.liste().size(), 1);
    EXPECT_EQ(serveurs.liste()[0].empreinteDeLHote, sshd.empreinteSelonSshKeygen());
    EXPECT_EQ(coffre.lire(serveurs.liste()[0].id)->clePrivee, cle);
}

TEST_F(TheServersSheet, leavesTheKeyringAsItWasOnCancel)
{
    const auto liste = deuxServeursEnregistres();
    const auto avant = ServiceDeSecretsDeTest::items(coffre.service());
    auto f = feuille();
    f->choisir(liste[0].id);
    taper(*f->fiche(), u"motDePasse"_s, u"autre"_s);
    f->choisir(liste[1].id);
    f->supprimer();
    QTest::mouseClick(f->boutonAnnuler(), Qt::LeftButton);

    EXPECT_EQ(fermetures, 1);
    EXPECT_TRUE(coffre.ecritures.isEmpty());
    EXPECT_EQ(serveurs.liste(), liste);
    EXPECT_EQ(ServiceDeSecretsDeTest::items(coffre.service()).size(), avant.size());
    EXPECT_EQ(coffre.lire(liste[0].id)->motDePasse, u"mot de passe"_s);
    EXPECT_EQ(coffre.lire(liste[1].id)->phraseDeLaCle, u"phrase"_s);
}

// The keyring was locked while the sheet read it: its drafts hold no secret. Saving the edited
// list must neither erase nor try to overwrite what it could not read.
TEST_F(TheServersSheet, keepsEverySecretWhenTheKeyringWasLockedAtOpening)
{
    const auto liste = deuxServeursEnregistres();
    std::unique_ptr<ServeursSheet> f;
    {
        const ServiceDeSecretsDeTest::Verrouillage verrouillage;
        ASSERT_EQ(verrouillage.echec, QString());
        f = feuille();
    }
    ASSERT_EQ(f->editeur().brouillons().size(), 2);
    EXPECT_TRUE(f->editeur().brouillons()[0].secrets.estVide());
    EXPECT_TRUE(f->editeur().secretManquant(f->editeur().brouillons()[0]));
    f->choisir(liste[1].id);
    taper(*f->fiche(), u"nom"_s, u"Agence 2"_s);

    f->enregistrer();

    EXPECT_TRUE(coffre.ecritures.isEmpty()) << "no secret passed for servers whose secrets were not touched";
    EXPECT_EQ(f->editeur().probleme(), std::nullopt);
    EXPECT_EQ(fermetures, 1);
    EXPECT_EQ(serveurs.liste()[1].nom, u"Agence 2"_s);
    EXPECT_EQ(coffre.lire(liste[0].id), (SecretsDuServeur{u"mot de passe"_s, {}, {}}));
    EXPECT_EQ(coffre.lire(liste[1].id)->phraseDeLaCle, u"phrase"_s);
}

// A password typed while the keyring is locked cannot be stored: the page stays open with the
// keyring's reason, and the secret is still in the draft for the next try.
TEST_F(TheServersSheet, staysOpenWithTheReasonWhenTheKeyringRefusesTheSecrets)
{
    const auto liste = deuxServeursEnregistres();
    auto f = feuille();
    f->choisir(liste[0].id);
    taper(*f->fiche(), u"motDePasse"_s, u"nouveau"_s);
    {
        const ServiceDeSecretsDeTest::Verrouillage verrouillage;
        ASSERT_EQ(verrouillage.echec, QString());
        f->enregistrer();
    }
    EXPECT_EQ(fermetures, 0);
    ASSERT_TRUE(f->editeur().probleme().has_value());
    EXPECT_TRUE(f->editeur().probleme()->contains(u"Studio"_s)) << f->editeur().probleme()->toStdString();
    EXPECT_FALSE(f->probleme()->isHidden());
    EXPECT_EQ(coffre.lire(liste[0].id)->motDePasse, u"mot de passe"_s);

    f->enregistrer();
    EXPECT_EQ(fermetures, 1);
    EXPECT_EQ(coffre.lire(liste[0].id)->motDePasse, u"nouveau"_s);
}

} // namespace
