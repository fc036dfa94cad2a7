// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/EnvoiCoordinator.h"

#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "Models/Reglages/AppSettings.h"
#include "Sending/CoffreEnMemoire.h"
#include "Sending/Protocols/FTP.h"
#include "Sending/Protocols/SFTP.h"
#include "Sending/ServeursDEnvoi.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "support/ImagesDeTest.h"
#include "support/ServeurFTPDeTest.h"
#include "support/ServeurSSHDeTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray contenu(const QString& chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray("<absent>");
}

// The send queue over the real protocols, against servers started on loopback.
class ASendQueueToARealServer : public ::testing::Test {
protected:
    QTemporaryDir racine;
    std::shared_ptr<ModelContainer> conteneur
        = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::memoire());
    UserDefaults defauts{racine.filePath(u"reglages.json"_s)};
    AppSettings reglages{defauts, {u"fr"_s}};
    JeuDeChamps jeu{u"envoi"_s, {ChampXMP::titre}, LangueEcrite::anglais, u"/"_s};
    CoffreEnMemoire coffre;
    ServeursDEnvoi serveurs{defauts, coffre};
    RegistreDeDestinations registre;
    std::shared_ptr<EnvoiCoordinator> envoi
        = std::make_shared<EnvoiCoordinator>(registre, serveurs, Horloge::systeme());

    QList<std::shared_ptr<Photo>> photos(int nombre)
    {
        QList<std::shared_ptr<Photo>> liste;
        for (int i = 0; i < nombre; ++i) {
            const QString chemin = racine.filePath(u"originaux/p%1.jpg"_s.arg(i));
            QDir().mkpath(QFileInfo(chemin).absolutePath());
            QFile fichier(chemin);
            EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
            fichier.write(ImagesDeTest::image(u"jpg"_s));
            fichier.close();
            auto p = std::make_shared<Photo>(QFileInfo(chemin).fileName(), chemin, u"jpg"_s);
            p->setTitre(u"Phare numéro %1"_s.arg(i));
            p->setStatusRaw(u"pret"_s);
            conteneur->mainContext().insert(p);
            liste.append(p);
        }
        conteneur->mainContext().save();
        return liste;
    }

    // Sends the photos and checks what the server's folder `depot` then holds.
    void envoyerEtVerifier(const ServeurDEnvoi& serveur, const QString& depot)
    {
        const QList<std::shared_ptr<Photo>> liste = photos(3);
        envoi->start(liste, serveur, reglages, jeu);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !envoi->isRunning(); }, 120000));
        EXPECT_EQ(envoi->fatalMessage().value_or(QString()).toStdString(), "");
        EXPECT_EQ(envoi->termines(), 3);
        for (qsizetype i = 0; i < liste.size(); ++i) {
            const QByteArray recu = contenu(depot + u"/p%1.jpg"_s.arg(i));
            EXPECT_TRUE(recu.contains(u"Phare numéro %1"_s.arg(i).toUtf8())) << "the copy carries its photo's title";
            EXPECT_FALSE(contenu(liste.at(i)->filePath()).contains("Phare")) << "the user's file is untouched";
            EXPECT_EQ(recu.size(), envoi->elements().at(i).taille);
            EXPECT_EQ(liste.at(i)->statusRaw(), u"exporte"_s);
        }
        EXPECT_EQ(envoi->octetsEnvoyes(), envoi->octetsTotaux());
    }
};

TEST_F(ASendQueueToARealServer, sendsOverSFTPToAHostWhoseKeyWasAccepted)
{
    ServeurSSHDeTest sshd;
    ASSERT_TRUE(sshd.pret()) << sshd.erreur().toStdString();
    SFTP::enregistrer(registre);
    ServeurDEnvoi serveur = sshd.serveur();
    serveur.cheminDistant = sshd.depot() + u"/envois/du jour"_s;
    serveur.authentificationParCle = true;
    serveur.empreinteDeLHote = sshd.empreinteSelonSshKeygen();
    serveurs.setListe({serveur});
    ASSERT_EQ(coffre.enregistrer(SecretsDuServeur{{}, sshd.nouvelleCle(u"ed25519"_s), {}}, serveur.id, u"test"_s),
        std::nullopt);

    envoyerEtVerifier(serveur, serveur.cheminDistant);
}

TEST_F(ASendQueueToARealServer, sendsOverFTP)
{
    ServeurFTPDeTest vsftpd;
    ASSERT_TRUE(vsftpd.pret()) << vsftpd.erreur().toStdString();
    FTP::enregistrer(registre);
    ServeurDEnvoi serveur = vsftpd.serveur();
    serveur.cheminDistant = u"/envois"_s;
    ASSERT_EQ(coffre.enregistrer(vsftpd.secrets(), serveur.id, u"test"_s), std::nullopt);

    envoyerEtVerifier(serveur, vsftpd.depot() + u"/envois"_s);
}

TEST_F(ASendQueueToARealServer, failsEveryItemOfAnSFTPServerThatRefusesTheKeyAndStops)
{
    ServeurSSHDeTest sshd;
    ASSERT_TRUE(sshd.pret()) << sshd.erreur().toStdString();
    SFTP::enregistrer(registre);
    ServeurDEnvoi serveur = sshd.serveur();
    serveur.empreinteDeLHote = sshd.empreinteSelonSshKeygen();
    ASSERT_EQ(coffre.enregistrer(SecretsDuServeur{u"pas le bon"_s, {}, {}}, serveur.id, u"test"_s), std::nullopt);

    envoi->start(photos(4), serveur, reglages, jeu);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !envoi->isRunning(); }, 120000));
    EXPECT_EQ(envoi->fatalMessage(), ErreurDEnvoi::identifiantsRefuses().message());
    EXPECT_EQ(envoi->termines(), 0);
    EXPECT_EQ(envoi->echecs() + envoi->annules(), 4);
    EXPECT_TRUE(envoi->dernierBilan()->interrompu);
}

} // namespace
