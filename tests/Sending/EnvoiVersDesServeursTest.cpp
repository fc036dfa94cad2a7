// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/EnvoiCoordinator.h"

#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "Models/Reglages/AppSettings.h"
#include "Sending/CheminsDistants.h"
#include "Sending/CoffreEnMemoire.h"
#include "Sending/Protocols/FTP.h"
#include "Sending/Protocols/S3.h"
#include "Sending/Protocols/SFTP.h"
#include "Sending/Protocols/WebDAV.h"
#include "Sending/ServeursDEnvoi.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Network/SessionURL.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "support/DisquePleinDeTest.h"
#include "support/FichierImmuable.h"
#include "support/HorlogeFactice.h"
#include "support/ImagesDeTest.h"
#include "support/RelaisTCP.h"
#include "support/ResultatDEnvoi.h"
#include "support/ServeurFTPDeTest.h"
#include "support/ServeurHTTPSDeTest.h"
#include "support/ServeurS3DeTest.h"
#include "support/ServeurSSHDeTest.h"
#include "support/ServeurWebDAVDeTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using CasDEtat = ElementDEnvoi::Etat::Cas;

namespace {

QByteArray contenu(const QString& chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray("<absent>");
}

// A real destination, each operation passed on to it.
class DestinationTransmise : public Destination {
public:
    explicit DestinationTransmise(std::unique_ptr<Destination> reelle) : reelle(std::move(reelle)) {}

    QCoro::Task<> connecter() override { return reelle->connecter(); }
    QCoro::Task<> deconnecter() override { return reelle->deconnecter(); }
    QCoro::Task<> creerDossier(QString chemin) override { return reelle->creerDossier(std::move(chemin)); }
    QCoro::Task<std::optional<qint64>> tailleDistante(QString chemin) override
    {
        return reelle->tailleDistante(std::move(chemin));
    }
    QCoro::Task<> envoyer(
        QString local, QString chemin, qint64 decalage, std::function<void(qint64)> progression) override
    {
        return reelle->envoyer(std::move(local), std::move(chemin), decalage, std::move(progression));
    }
    QCoro::Task<QStringList> lister(QString chemin) override { return reelle->lister(std::move(chemin)); }
    QCoro::Task<> supprimer(QString chemin) override { return reelle->supprimer(std::move(chemin)); }
    QCoro::Task<> renommer(QString chemin, QString nouveau) override
    {
        return reelle->renommer(std::move(chemin), std::move(nouveau));
    }
    [[nodiscard]] bool envoiEntier() const override { return reelle->envoiEntier(); }
    void annuler() override { reelle->annuler(); }

protected:
    std::unique_ptr<Destination> reelle;
};

// A real destination whose first upload is cut: it sends the first half of the file, then fails
// with `coupure`, as a dropped link, a stop or a quit leaves a server.
class DestinationCoupee : public DestinationTransmise {
public:
    DestinationCoupee(std::unique_ptr<Destination> reelle, ErreurDEnvoi coupure, QList<qint64>& decalages)
        : DestinationTransmise(std::move(reelle)), coupure(std::move(coupure)), decalages(decalages)
    {
    }

    QCoro::Task<> envoyer(
        QString local, QString chemin, qint64 decalage, std::function<void(qint64)> progression) override
    {
        decalages.append(decalage);
        if (decalages.size() > 1) {
            auto suite = reelle->envoyer(local, chemin, decalage, std::move(progression));
            co_await std::move(suite);
            co_return;
        }
        const QString moitie = dossier.filePath(u"moitie"_s);
        {
            QFile entier(local);
            QFile tronque(moitie);
            EXPECT_TRUE(entier.open(QIODevice::ReadOnly) && tronque.open(QIODevice::WriteOnly));
            tronque.write(entier.read(entier.size() / 2));
        }
        auto debut = reelle->envoyer(moitie, chemin, 0, std::move(progression));
        co_await std::move(debut);
        throw coupure;
    }

private:
    ErreurDEnvoi coupure;
    QList<qint64>& decalages;
    QTemporaryDir dossier;
};

// A real destination that gives the sizes of hidden provisional files `ecart` bytes off, so that
// the check of an upload never agrees, and counts the uploads.
class DestinationQuiMesureMal : public DestinationTransmise {
public:
    DestinationQuiMesureMal(std::unique_ptr<Destination> reelle, qint64 ecart, int& envois)
        : DestinationTransmise(std::move(reelle)), ecart(ecart), envois(envois)
    {
    }

    QCoro::Task<std::optional<qint64>> tailleDistante(QString chemin) override
    {
        const bool provisoire = QFileInfo(chemin).fileName().startsWith(u".pictavo-"_s);
        auto mesure = reelle->tailleDistante(std::move(chemin));
        const std::optional<qint64> taille = co_await std::move(mesure);
        co_return taille&& provisoire ? std::optional(*taille + ecart) : taille;
    }
    QCoro::Task<> envoyer(
        QString local, QString chemin, qint64 decalage, std::function<void(qint64)> progression) override
    {
        ++envois;
        return reelle->envoyer(std::move(local), std::move(chemin), decalage, std::move(progression));
    }

private:
    qint64 ecart;
    int& envois;
};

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

    // A photo of the library whose file has that name.
    std::shared_ptr<Photo> photo(const QString& nom, int numero)
    {
        const QString chemin = racine.filePath(u"originaux/"_s + nom);
        QDir().mkpath(QFileInfo(chemin).absolutePath());
        QFile fichier(chemin);
        EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write(ImagesDeTest::image(u"jpg"_s));
        fichier.close();
        auto p = std::make_shared<Photo>(QFileInfo(chemin).fileName(), chemin, u"jpg"_s);
        p->setTitre(u"Phare numéro %1"_s.arg(numero));
        p->setStatusRaw(u"pret"_s);
        conteneur->mainContext().insert(p);
        conteneur->mainContext().save();
        return p;
    }

    QList<std::shared_ptr<Photo>> photos(int nombre)
    {
        QList<std::shared_ptr<Photo>> liste;
        for (int i = 0; i < nombre; ++i)
            liste.append(photo(u"p%1.jpg"_s.arg(i), i));
        return liste;
    }

    // Sends the photos to the server and waits for the batch's end.
    void envoyer(const QList<std::shared_ptr<Photo>>& liste, const ServeurDEnvoi& serveur, const SecretsDuServeur& s)
    {
        serveurs.setListe({serveur});
        ASSERT_EQ(coffre.enregistrer(s, serveur.id, u"test"_s), std::nullopt);
        envoi->start(liste, serveur, reglages, jeu);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !envoi->isRunning(); }, 120000));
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

// An FTP server that refuses to rename the photo over the older one of its name keeps the older
// one, byte for byte; the copy sent is removed, and the user reads that the photo was not replaced,
// with the server's words. Where the server refuses the removal too, the sentence never says that
// the copy is removed: it names it.
TEST_F(ASendQueueToARealServer, keepsTheOlderPhotoOfAnFTPServerThatRefusesToReplaceIt)
{
    const QString provisoire = nomProvisoire(u"phare.jpg"_s);
    const struct {
        const char* refus;
        QString texte;
        QStringList restants;
    } cas[] = {
        {"cmds_denied=RNTO",
            ErreurDEnvoi::remplacementRefuse(u"/envois/phare.jpg"_s, u"Permission denied."_s).message(),
            {u"phare.jpg"_s}},
        {"cmds_denied=RNTO,DELE",
            u"« phare.jpg » n'est pas remplacée : le serveur a refusé de remplacer le fichier de ce nom (Permission "
            u"denied.), qui reste tel qu'il était ; la copie envoyée n'a pas pu être retirée et reste sur le serveur "
            u"sous le nom caché « %1 »."_s.arg(provisoire),
            {provisoire, u"phare.jpg"_s}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.refus);
        ServeurFTPDeTest vsftpd;
        ASSERT_TRUE(vsftpd.pret()) << vsftpd.erreur().toStdString();
        ASSERT_TRUE(vsftpd.reglerLeCompte({QString::fromLatin1(c.refus)}));
        const QByteArray ancienne = ImagesDeTest::image(u"png"_s);
        ASSERT_TRUE(vsftpd.deposer(u"envois/phare.jpg"_s, ancienne));
        FTP::enregistrer(registre);
        ServeurDEnvoi serveur = vsftpd.serveur();
        serveur.cheminDistant = u"/envois"_s;

        envoyer({photo(u"phare.jpg"_s, 0)}, serveur, vsftpd.secrets());
        ASSERT_EQ(envoi->elements().size(), 1);
        const ElementDEnvoi& element = envoi->elements().first();
        EXPECT_EQ(element.etat.cas(), CasDEtat::echec);
        EXPECT_EQ(element.etat.texte().toStdString(), c.texte.toStdString());
        EXPECT_EQ(element.essais, 0);
        EXPECT_TRUE(contenu(vsftpd.depot() + u"/envois/phare.jpg"_s) == ancienne);
        EXPECT_EQ(QDir(vsftpd.depot() + u"/envois"_s).entryList(QDir::Files | QDir::Hidden, QDir::Name), c.restants);
    }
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

// Where one protocol's server is reached, and the local folder it serves the remote folder from
// (none for an object store).
struct Peer {
    ServeurDEnvoi serveur;
    SecretsDuServeur secrets;
    QString depot;
};

// The four servers on loopback, each with a record whose remote folder is "envois" (the bucket
// "photos" for the object store).
struct QuatreServeurs {
    ServeurSSHDeTest sshd;
    ServeurFTPDeTest vsftpd;
    ServeurWebDAVDeTest apache;
    ServeurS3DeTest moto;
    QList<Peer> pairs;

    // Empty when all run; else why not.
    QString demarrer()
    {
        if (!sshd.pret())
            return sshd.erreur();
        if (!vsftpd.pret())
            return vsftpd.erreur();
        if (!apache.echec().isEmpty())
            return apache.echec();
        if (!moto.echec().isEmpty())
            return moto.echec();
        if (const QString echec = moto.creerBucket(u"photos"_s); !echec.isEmpty())
            return echec;
        SessionURL::faireConfianceEnTest(ServeurHTTPSDeTest::autorite());
        ServeurDEnvoi sftp = sshd.serveur();
        sftp.cheminDistant = sshd.depot() + u"/envois"_s;
        sftp.authentificationParCle = true;
        sftp.empreinteDeLHote = sshd.empreinteSelonSshKeygen();
        ServeurDEnvoi ftp = vsftpd.serveur();
        ftp.cheminDistant = u"/envois"_s;
        const ServeurDEnvoi webdav = apache.serveur(u"/dav/envois"_s);
        ServeurDEnvoi s3;
        s3.protocole = ProtocoleDEnvoi::s3;
        s3.adresse = u"127.0.0.1"_s;
        s3.port = moto.port();
        s3.utilisateur = moto.cleDAcces();
        s3.cheminDistant = u"/photos"_s;
        pairs = {
            {s3, SecretsDuServeur{moto.cleSecrete(), {}, {}}, {}},
            {sftp, SecretsDuServeur{{}, sshd.nouvelleCle(u"ed25519"_s), {}}, sftp.cheminDistant},
            {ftp, vsftpd.secrets(), vsftpd.depot() + u"/envois"_s},
            {webdav, SecretsDuServeur{ServeurWebDAVDeTest::motDePasse, {}, {}}, apache.racine() + u"/envois"_s},
        };
        return {};
    }

    // Registers the real protocols.
    static void enregistrer(RegistreDeDestinations& registre)
    {
        SFTP::enregistrer(registre);
        FTP::enregistrer(registre);
        WebDAV::enregistrer(registre);
        S3::enregistrer(registre);
    }
};

} // namespace

// A photo appears under its name on the server only once it is there whole: a cut upload is
// resumed (over SFTP and FTP from what arrived) under a hidden provisional name, renamed at the end
// over an older file of that name; a stopped one leaves nothing under the photo's name.
TEST_F(ASendQueueToARealServer, putsAPhotoUnderItsNameOnlyOnceWhole)
{
    QuatreServeurs serveursDeTest;
    ASSERT_EQ(serveursDeTest.demarrer().toStdString(), "");
    const QList<Peer>& pairs = serveursDeTest.pairs;
    // The queue's registry makes the real destinations, cut while `coupure` is set.
    RegistreDeDestinations reels;
    QuatreServeurs::enregistrer(reels);
    std::optional<ErreurDEnvoi> coupure;
    QList<qint64> decalages;
    for (const Peer& pair : pairs) {
        registre.enregistrer(pair.serveur.protocole,
            [&](const ServeurDEnvoi& s, const SecretsDuServeur& secrets) -> std::unique_ptr<Destination> {
                std::unique_ptr<Destination> reelle = reels.fabriquer(s, secrets);
                if (!coupure)
                    return reelle;
                return std::make_unique<DestinationCoupee>(std::move(reelle), *coupure, decalages);
            });
    }
    const QString vieux = racine.filePath(u"vieux.jpg"_s);
    {
        QFile fichier(vieux);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write(QByteArray(1'000'000, 'o')); // an older, longer file of the photo's name
    }

    struct Cas {
        const char* nom;
        std::optional<ErreurDEnvoi> coupure; // none: the upload is not cut
        CasDEtat fin;
    };
    const Cas cas[] = {
        {"whole", std::nullopt, CasDEtat::envoye},
        {"cut by the network, then resumed", ErreurDEnvoi::reseau(u"coupure"_s), CasDEtat::envoye},
        {"stopped half-way", ErreurDEnvoi::annule(), CasDEtat::annule},
    };
    for (const Peer& pair : pairs) {
        for (const Cas& c : cas) {
            // An object store never shows a cut upload: only the whole one is asked of it.
            if (pair.depot.isEmpty() && c.coupure)
                continue;
            SCOPED_TRACE(rawValue(pair.serveur.protocole).toStdString() + ": " + c.nom);
            ServeurDEnvoi serveur = pair.serveur;
            serveurs.setListe({serveur});
            ASSERT_EQ(coffre.enregistrer(pair.secrets, serveur.id, u"test"_s), std::nullopt);
            const QString nomDistant = serveur.cheminDistant + u"/p0.jpg"_s;
            std::unique_ptr<Destination> temoin = reels.fabriquer(serveur, pair.secrets);
            reussir(temoin->connecter());
            if (c.fin == CasDEtat::envoye) {
                reussir(temoin->creerDossier(serveur.cheminDistant));
                reussir(temoin->envoyer(vieux, nomDistant, 0, [](qint64) {}));
            }
            coupure = c.coupure;
            decalages.clear();

            const QList<std::shared_ptr<Photo>> liste = photos(1);
            envoi->start(liste, serveur, reglages, jeu);
            ASSERT_TRUE(QTest::qWaitFor([this] { return !envoi->isRunning(); }, 120000));
            ASSERT_EQ(envoi->elements().size(), 1);
            EXPECT_EQ(envoi->elements().first().etat.cas(), c.fin)
                << envoi->elements().first().etat.texte().toStdString();
            const qint64 taille = envoi->elements().first().taille;

            if (pair.depot.isEmpty()) {
                // The object store: the object under its name, and under no other.
                EXPECT_EQ(reussir(temoin->tailleDistante(nomDistant)), taille);
                EXPECT_EQ(reussir(temoin->tailleDistante(serveur.cheminDistant + u"/"_s + nomProvisoire(u"p0.jpg"_s))),
                    std::nullopt);
                reussir(temoin->supprimer(nomDistant));
                reussir(temoin->deconnecter());
                continue;
            }
            reussir(temoin->deconnecter());
            const QString ancien = pair.depot + u"/p0.jpg"_s;
            const QString provisoire = pair.depot + u"/"_s + nomProvisoire(u"p0.jpg"_s);
            if (c.fin == CasDEtat::envoye) {
                const QByteArray recu = contenu(ancien);
                EXPECT_EQ(recu.size(), taille) << "the older file is replaced";
                EXPECT_TRUE(recu.contains("Phare numéro 0"));
                EXPECT_FALSE(QFileInfo::exists(provisoire)) << "nothing is left under the provisional name";
            } else {
                EXPECT_FALSE(QFileInfo::exists(ancien)) << "nothing appears under the photo's name";
                EXPECT_EQ(QFileInfo(provisoire).size(), taille / 2);
            }
            if (c.coupure && c.fin == CasDEtat::envoye) {
                const bool reprend = serveur.protocole != ProtocoleDEnvoi::webdav;
                EXPECT_EQ(decalages, (QList<qint64>{0, reprend ? taille / 2 : 0}));
            }
            QDir(pair.depot).removeRecursively();
        }
    }
}

// A server folder named like a photo keeps its content: the photo is refused with a sentence that
// names both, and nothing is left under a provisional name. An object store has no folders: the
// photo goes beside the objects whose keys begin with its name.
TEST_F(ASendQueueToARealServer, neverReplacesAFolderNamedLikeThePhoto)
{
    QuatreServeurs serveursDeTest;
    ASSERT_EQ(serveursDeTest.demarrer().toStdString(), "");
    QuatreServeurs::enregistrer(registre);
    const QString aGarder = racine.filePath(u"a-garder.txt"_s);
    {
        QFile fichier(aGarder);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write("à garder");
    }
    for (const Peer& pair : serveursDeTest.pairs) {
        SCOPED_TRACE(rawValue(pair.serveur.protocole).toStdString());
        const QString dossier = pair.serveur.cheminDistant + u"/dossier.jpg"_s;
        std::unique_ptr<Destination> temoin = registre.fabriquer(pair.serveur, pair.secrets);
        reussir(temoin->connecter());
        reussir(temoin->creerDossier(dossier));
        reussir(temoin->envoyer(aGarder, dossier + u"/a-garder.txt"_s, 0, {}));

        envoyer({photo(u"dossier.jpg"_s, 0)}, pair.serveur, pair.secrets);
        ASSERT_EQ(envoi->elements().size(), 1);
        const ElementDEnvoi& element = envoi->elements().first();
        if (pair.depot.isEmpty()) {
            EXPECT_EQ(element.etat.cas(), CasDEtat::envoye) << element.etat.texte().toStdString();
            EXPECT_EQ(reussir(temoin->tailleDistante(dossier)), element.taille);
        } else {
            EXPECT_EQ(element.etat.cas(), CasDEtat::echec);
            EXPECT_EQ(element.etat.texte(), ErreurDEnvoi::nomPrisParUnDossier(dossier).message());
            EXPECT_EQ(element.essais, 0) << "a refusal is not tried again";
            EXPECT_EQ(reussir(temoin->lister(pair.serveur.cheminDistant)), QStringList{u"dossier.jpg"_s})
                << "nothing is left beside the folder";
        }
        EXPECT_EQ(reussir(temoin->tailleDistante(dossier + u"/a-garder.txt"_s)), QFileInfo(aGarder).size());
        reussir(temoin->deconnecter());
    }
    EXPECT_TRUE(ErreurDEnvoi::nomPrisParUnDossier(u"/envois/dossier.jpg"_s).message().contains(u"« dossier.jpg »"_s));
}

// Names up to the 255 bytes a file system allows, accented or not, reach every server under
// themselves and nothing else.
TEST_F(ASendQueueToARealServer, sendsNamesOf250To255Bytes)
{
    QuatreServeurs serveursDeTest;
    ASSERT_EQ(serveursDeTest.demarrer().toStdString(), "");
    QuatreServeurs::enregistrer(registre);
    const QStringList tousLesNoms{
        QString(246, u'a') + u".jpg"_s,   // 250 bytes
        QString(251, u'b') + u".jpg"_s,   // 255 bytes
        QString(123, u'é') + u"cc.jpg"_s, // 252 bytes
        QString(125, u'è') + u"d.jpg"_s,  // 255 bytes
    };
    for (const QString& nom : tousLesNoms)
        ASSERT_LE(nom.toUtf8().size(), 255);
    for (const Peer& pair : serveursDeTest.pairs) {
        SCOPED_TRACE(rawValue(pair.serveur.protocole).toStdString());
        // moto refuses the signature of any key outside ASCII, the reference client's as ours.
        const QStringList noms = pair.depot.isEmpty() ? tousLesNoms.first(2) : tousLesNoms;
        QList<std::shared_ptr<Photo>> liste;
        for (qsizetype i = 0; i < noms.size(); ++i)
            liste.append(photo(noms.at(i), int(i)));
        envoyer(liste, pair.serveur, pair.secrets);
        EXPECT_EQ(envoi->fatalMessage().value_or(QString()).toStdString(), "");
        ASSERT_EQ(envoi->elements().size(), noms.size());
        std::unique_ptr<Destination> temoin = registre.fabriquer(pair.serveur, pair.secrets);
        reussir(temoin->connecter());
        for (qsizetype i = 0; i < noms.size(); ++i) {
            const ElementDEnvoi& element = envoi->elements().at(i);
            EXPECT_EQ(element.etat.cas(), CasDEtat::envoye) << element.etat.texte().toStdString();
            EXPECT_EQ(element.essais, 0);
            EXPECT_EQ(reussir(temoin->tailleDistante(pair.serveur.cheminDistant + u'/' + noms.at(i))), element.taille);
        }
        // (moto refuses the signature of a listing, the reference client's as ours.)
        if (!pair.depot.isEmpty()) {
            QStringList recus = reussir(temoin->lister(pair.serveur.cheminDistant));
            QStringList attendus = noms;
            recus.sort();
            attendus.sort();
            EXPECT_EQ(recus, attendus) << "nothing is left under a provisional name";
        }
        reussir(temoin->deconnecter());
        for (const std::shared_ptr<Photo>& p : liste)
            QFile::remove(p->filePath());
    }
}

// A server that refuses the write is told in a sentence that names the photo, never its hidden
// provisional file, and is not asked again as if the connection had been lost. (Apache answers
// such a write with a bare 500, an answer all the same.)
TEST_F(ASendQueueToARealServer, namesThePhotoInARefusalAndDoesNotRetryIt)
{
    QuatreServeurs serveursDeTest;
    ASSERT_EQ(serveursDeTest.demarrer().toStdString(), "");
    QuatreServeurs::enregistrer(registre);
    for (const Peer& pair : serveursDeTest.pairs) {
        if (pair.depot.isEmpty())
            continue;
        SCOPED_TRACE(rawValue(pair.serveur.protocole).toStdString());
        std::unique_ptr<Destination> temoin = registre.fabriquer(pair.serveur, pair.secrets);
        reussir(temoin->connecter());
        reussir(temoin->creerDossier(pair.serveur.cheminDistant));
        reussir(temoin->deconnecter());
        // The server's account may no longer write in its folder.
        ASSERT_TRUE(QFile::setPermissions(pair.depot,
            QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                | QFile::ExeOther));

        envoyer({photo(u"refusée.jpg"_s, 0)}, pair.serveur, pair.secrets);
        ASSERT_EQ(envoi->elements().size(), 1);
        const ElementDEnvoi& element = envoi->elements().first();
        EXPECT_EQ(element.etat.cas(), CasDEtat::echec);
        EXPECT_EQ(element.essais, 0);
        EXPECT_TRUE(element.etat.texte().contains(u"refusée.jpg"_s)) << element.etat.texte().toStdString();
        EXPECT_FALSE(element.etat.texte().contains(u".part"_s)) << element.etat.texte().toStdString();
        QFile::setPermissions(pair.depot, QFile::Permissions(0x7777));
    }
}

// A folder under the photo's hidden provisional name is named as what it is, and kept.
TEST_F(ASendQueueToARealServer, namesAFolderUnderTheProvisionalName)
{
    ServeurWebDAVDeTest apache;
    ASSERT_TRUE(apache.echec().isEmpty()) << apache.echec().toStdString();
    SessionURL::faireConfianceEnTest(ServeurHTTPSDeTest::autorite());
    WebDAV::enregistrer(registre);
    const ServeurDEnvoi serveur = apache.serveur(u"/dav/envois"_s);
    const SecretsDuServeur secrets{ServeurWebDAVDeTest::motDePasse, {}, {}};
    const QString final = serveur.cheminDistant + u"/photo.jpg"_s;
    const QString provisoire = serveur.cheminDistant + u"/"_s + nomProvisoire(u"photo.jpg"_s);
    std::unique_ptr<Destination> temoin = registre.fabriquer(serveur, secrets);
    reussir(temoin->connecter());
    reussir(temoin->creerDossier(provisoire));

    envoyer({photo(u"photo.jpg"_s, 0)}, serveur, secrets);
    ASSERT_EQ(envoi->elements().size(), 1);
    const ElementDEnvoi& element = envoi->elements().first();
    EXPECT_EQ(element.etat.cas(), CasDEtat::echec);
    EXPECT_EQ(element.etat.texte(), ErreurDEnvoi::nomProvisoirePrisParUnDossier(final, provisoire).message());
    EXPECT_EQ(element.essais, 0);
    EXPECT_EQ(reussir(temoin->lister(serveur.cheminDistant)), QStringList{nomProvisoire(u"photo.jpg"_s)});
    reussir(temoin->deconnecter());
    EXPECT_EQ(
        ErreurDEnvoi::nomProvisoirePrisParUnDossier(u"/envois/photo.jpg"_s, u"/envois/.pictavo-0.part"_s).message(),
        u"« photo.jpg » n'est pas envoyée : sur le serveur, son nom provisoire caché est celui du dossier « "
        u"/envois/.pictavo-0.part », qu'un envoi ne remplace pas."_s);
}

// An FTP server whose volume fills in the middle of a batch: the photo that meets the end of the
// room is not sent again, the user reads that the server has no room left, in the user's words,
// the batch stops there, and no hidden provisional file stays on the full server.
TEST_F(ASendQueueToARealServer, stopsAtAFullFTPServerAndLeavesNothingHiddenThere)
{
    ServeurFTPDeTest vsftpd;
    ASSERT_TRUE(vsftpd.pret()) << vsftpd.erreur().toStdString();
    ASSERT_TRUE(vsftpd.deposer(u"envois"_s));
    const QByteArray image = ImagesDeTest::image(u"jpg"_s);
    DisquePleinDeTest volume(vsftpd.depot() + u"/envois"_s, image.size() * 25 / 2);
    if (!volume.pret())
        GTEST_SKIP() << volume.erreur().toStdString();
    const passwd* compte = ::getpwnam("ftp");
    ASSERT_NE(compte, nullptr);
    ASSERT_EQ(::chown(QFile::encodeName(volume.dossier()).constData(), compte->pw_uid, compte->pw_gid), 0);
    FTP::enregistrer(registre);
    ServeurDEnvoi serveur = vsftpd.serveur();
    serveur.cheminDistant = u"/envois"_s;

    envoyer(photos(20), serveur, vsftpd.secrets());
    const QString plein = ErreurDEnvoi::espaceInsuffisant().message();
    EXPECT_EQ(envoi->fatalMessage().value_or(QString()).toStdString(), plein.toStdString());
    EXPECT_GT(envoi->termines(), 0);
    EXPECT_LT(envoi->termines(), 20);
    qsizetype pleins = 0;
    for (const ElementDEnvoi& element : envoi->elements()) {
        EXPECT_EQ(element.essais, 0);
        if (element.etat.cas() == CasDEtat::echec) {
            EXPECT_EQ(element.etat.texte().toStdString(), plein.toStdString());
            ++pleins;
        }
    }
    // Each worker meets the end of the room at most once.
    EXPECT_GE(pleins, 1);
    EXPECT_EQ(vsftpd.journal().count(u"\"STOR "_s), envoi->termines() + pleins);
    const QStringList restants = QDir(volume.dossier()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(restants.size(), envoi->termines()) << restants.join(u' ').toStdString();
    for (const QString& nom : restants)
        EXPECT_FALSE(nom.startsWith(u'.')) << nom.toStdString();
}

// A failed send leaves no hidden provisional copy on the server, or says that it stays and names
// it: a size check that never agrees (a byte more, a thousand fewer) ends after its retries with
// the copy removed; where the server refuses removals, the sentence says where the copy is. An
// older photo of that name that a replace, cut off, left aside gets its name back.
TEST_F(ASendQueueToARealServer, removesTheCopyOfAFailedSendOrNamesIt)
{
    HorlogeFactice horloge;
    envoi = std::make_shared<EnvoiCoordinator>(registre, serveurs, horloge);
    const QString provisoire = nomProvisoire(u"phare.jpg"_s);
    const QByteArray ancienne = ImagesDeTest::image(u"png"_s);
    const struct {
        const char* nom;
        qint64 ecart;
        bool suppressionsRefusees;
        bool ancienneMiseDeCote;
    } cas[] = {
        {"a byte more", 1, false, false},
        {"a thousand bytes fewer", -1000, false, false},
        {"removals refused", 1, true, false},
        {"an older photo left aside", 1, false, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ServeurFTPDeTest vsftpd;
        ASSERT_TRUE(vsftpd.pret()) << vsftpd.erreur().toStdString();
        if (c.suppressionsRefusees) {
            ASSERT_TRUE(vsftpd.reglerLeCompte({u"cmds_denied=DELE"_s}));
        }
        if (c.ancienneMiseDeCote) {
            ASSERT_TRUE(vsftpd.deposer(u"envois/"_s + nomProvisoire(u"/phare.jpg"_s), ancienne));
        }
        int envois = 0;
        registre.enregistrer(ProtocoleDEnvoi::ftp, [&](const ServeurDEnvoi& s, const SecretsDuServeur& secrets) {
            return std::make_unique<DestinationQuiMesureMal>(std::make_unique<FTP>(s, secrets), c.ecart, envois);
        });
        ServeurDEnvoi serveur = vsftpd.serveur();
        serveur.cheminDistant = u"/envois"_s;
        serveurs.setListe({serveur});
        ASSERT_EQ(coffre.enregistrer(vsftpd.secrets(), serveur.id, u"test"_s), std::nullopt);
        const std::shared_ptr<Photo> phare = photo(u"phare.jpg"_s, 0);
        envoi->start({phare}, serveur, reglages, jeu);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                horloge.avancer(std::chrono::seconds(1));
                return !envoi->isRunning();
            },
            120000));

        ASSERT_EQ(envoi->elements().size(), 1);
        const ElementDEnvoi& element = envoi->elements().first();
        EXPECT_EQ(envois, 4);
        const qint64 taille = element.taille;
        QString attendu = ErreurDEnvoi::tailleDifferente(taille, taille + c.ecart).message();
        if (c.suppressionsRefusees)
            attendu += u" La copie envoyée reste sur le serveur sous le nom caché « "_s + provisoire + u" »."_s;
        EXPECT_EQ(element.etat.texte().toStdString(), attendu.toStdString());
        QStringList restants;
        if (c.suppressionsRefusees)
            restants.append(provisoire);
        if (c.ancienneMiseDeCote) {
            restants.append(u"phare.jpg"_s);
            EXPECT_TRUE(contenu(vsftpd.depot() + u"/envois/phare.jpg"_s) == ancienne);
        }
        EXPECT_EQ(QDir(vsftpd.depot() + u"/envois"_s).entryList(QDir::Files | QDir::Hidden), restants);
    }
}

// An FTP server whose answer to a whole upload never comes: the file that arrived whole is
// measured and kept, not sent again.
TEST_F(ASendQueueToARealServer, measuresAnUploadLeftWithoutAnswerBeforeSendingItAgain)
{
    ServeurFTPDeTest vsftpd;
    ASSERT_TRUE(vsftpd.pret()) << vsftpd.erreur().toStdString();
    RelaisTCP relais(vsftpd.port());
    ASSERT_EQ(relais.erreur().toStdString(), "");
    relais.taireA("226 ");
    registre.enregistrer(ProtocoleDEnvoi::ftp, [](const ServeurDEnvoi& s, const SecretsDuServeur& secrets) {
        return std::make_unique<FTP>(s, secrets, DelaisFTP{std::chrono::seconds(5), std::chrono::seconds(2)});
    });
    ServeurDEnvoi serveur = vsftpd.serveur();
    serveur.port = relais.port();
    serveur.cheminDistant = u"/envois"_s;

    envoyer({photo(u"phare.jpg"_s, 0)}, serveur, vsftpd.secrets());
    ASSERT_TRUE(relais.applique());
    ASSERT_EQ(envoi->elements().size(), 1);
    const ElementDEnvoi& element = envoi->elements().first();
    EXPECT_EQ(element.etat.cas(), CasDEtat::envoye) << element.etat.texte().toStdString();
    EXPECT_EQ(element.essais, 1);
    EXPECT_EQ(vsftpd.journal().count(u"\"STOR "_s), 1);
    EXPECT_EQ(QFileInfo(vsftpd.depot() + u"/envois/phare.jpg"_s).size(), element.taille);
}

namespace {

// WebDAV whose provisional file is made immutable on the server's side just before its rename.
class WebDAVAuProvisoireImmuable : public WebDAV {
public:
    WebDAVAuProvisoireImmuable(const ServeurDEnvoi& serveur, const SecretsDuServeur& secrets, QString depot)
        : WebDAV(serveur, secrets), depot(std::move(depot))
    {
    }

    QCoro::Task<> renommer(QString chemin, QString nouveauChemin) override
    {
        const QString fichier = depot + chemin.mid(chemin.lastIndexOf(u'/'));
        EXPECT_TRUE(rendreImmuable(fichier, true)) << fichier.toStdString();
        return WebDAV::renommer(std::move(chemin), std::move(nouveauChemin));
    }

private:
    const QString depot;
};

} // namespace

// Apache removes the file of a name before a MOVE that may overwrite it, and then may fail to
// rename: the older photo is set aside instead, gets its name back, and the user reads that the
// copy sent stays on the server under its hidden name, which the server would not let go either.
TEST_F(ASendQueueToARealServer, keepsTheOlderWebDAVPhotoAndNamesTheCopyThatStays)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a file immutable needs root";
    ServeurWebDAVDeTest apache;
    ASSERT_TRUE(apache.echec().isEmpty()) << apache.echec().toStdString();
    SessionURL::faireConfianceEnTest(ServeurHTTPSDeTest::autorite());
    const QString depot = apache.racine() + u"/envois"_s;
    const ServeurDEnvoi serveur = apache.serveur(u"/dav/envois"_s);
    const SecretsDuServeur secrets{ServeurWebDAVDeTest::motDePasse, {}, {}};
    registre.enregistrer(ProtocoleDEnvoi::webdav, [depot](const ServeurDEnvoi& s, const SecretsDuServeur& secrets) {
        return std::make_unique<WebDAVAuProvisoireImmuable>(s, secrets, depot);
    });
    WebDAV temoin(serveur, secrets);
    reussir(temoin.creerDossier(serveur.cheminDistant));
    const QString ancienne = racine.filePath(u"ancienne.jpg"_s);
    {
        QFile fichier(ancienne);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write(QByteArray(1000, 'o'));
    }
    reussir(temoin.envoyer(ancienne, serveur.cheminDistant + u"/phare.jpg"_s, 0, {}));

    envoyer({photo(u"phare.jpg"_s, 0)}, serveur, secrets);
    const QString provisoire = depot + u"/"_s + nomProvisoire(u"phare.jpg"_s);
    const bool leve = rendreImmuable(provisoire, false);
    ASSERT_EQ(envoi->elements().size(), 1);
    const ElementDEnvoi& element = envoi->elements().first();
    EXPECT_EQ(element.etat.cas(), CasDEtat::echec);
    EXPECT_EQ(element.etat.texte().toStdString(),
        ErreurDEnvoi::remplacementRefuse(u"/dav/envois/phare.jpg"_s, {})
            .avecCopieRestante(provisoire)
            .message()
            .toStdString());
    EXPECT_EQ(contenu(depot + u"/phare.jpg"_s), QByteArray(1000, 'o')) << "the older photo stays";
    EXPECT_EQ(QDir(depot).entryList(QDir::Files | QDir::Hidden, QDir::Name).join(u' ').toStdString(),
        QString(nomProvisoire(u"phare.jpg"_s) + u" phare.jpg"_s).toStdString())
        << "nothing set aside is left";
    EXPECT_TRUE(leve);
}
