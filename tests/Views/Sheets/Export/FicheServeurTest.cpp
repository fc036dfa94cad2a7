// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Export/FicheServeur.h"
#include "Views/Sheets/Export/LectureDeCle.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Menus/MenuDeroulant.h"
#include "Views/support/Instantanes.h"
#include "support/SousLInterface.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <future>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

BrouillonDeServeur brouillon(ProtocoleDEnvoi protocole)
{
    BrouillonDeServeur b;
    b.serveur.nom = u"Studio"_s;
    b.serveur.adresse = u"depot.example"_s;
    b.serveur.utilisateur = u"moi"_s;
    b.serveur.protocole = protocole;
    b.serveur.port = portParDefaut(protocole);
    return b;
}

void choisirDansLeMenu(FicheServeur& fiche, ProtocoleDEnvoi protocole)
{
    QMenu* menu = fiche.menuDesProtocoles()->construireMenu();
    const QList<QAction*> actions = menu->actions();
    actions[qsizetype(protocole)]->trigger();
}

class AServerForm : public ::testing::Test {
protected:
    SousLInterface langue{LangueInterface::francais};
    QTemporaryDir dossier;

    QString fichier(const QString& nom, const QByteArray& contenu)
    {
        const QString chemin = dossier.filePath(nom);
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
        return chemin;
    }

    // A key pair made by ssh-keygen; the private key's path (the public one beside it, ".pub").
    QString paireDeCles(const QString& type, const QString& nom)
    {
        const QString chemin = dossier.filePath(nom);
        QProcess keygen;
        keygen.start(u"ssh-keygen"_s, {u"-q"_s, u"-t"_s, type, u"-N"_s, {}, u"-f"_s, chemin});
        EXPECT_TRUE(keygen.waitForFinished(30000) && keygen.exitCode() == 0) << keygen.readAllStandardError().data();
        return chemin;
    }
};

TEST_F(AServerForm, showsTheRowsOfEachProtocol)
{
    const struct {
        ProtocoleDEnvoi protocole;
        bool parCle;
        QString utilisateur;
        std::optional<QString> motDePasse;
        bool cle;
        bool region;
        QString dossier;
    } cas[]{
        {ProtocoleDEnvoi::sftp, false, u"Nom d'utilisateur"_s, u"Mot de passe"_s, false, false, u"Dossier distant"_s},
        {ProtocoleDEnvoi::sftp, true, u"Nom d'utilisateur"_s, std::nullopt, true, false, u"Dossier distant"_s},
        {ProtocoleDEnvoi::ftp, true, u"Nom d'utilisateur"_s, u"Mot de passe"_s, false, false, u"Dossier distant"_s},
        {ProtocoleDEnvoi::s3, false, u"ID de clé d'accès"_s, u"Clé secrète"_s, false, true, u"Bucket et dossier"_s},
        {ProtocoleDEnvoi::webdav, false, u"Nom d'utilisateur"_s, u"Mot de passe"_s, false, false, u"Dossier distant"_s},
    };
    for (const auto& c : cas) {
        BrouillonDeServeur b = brouillon(c.protocole);
        b.serveur.authentificationParCle = c.parCle;
        b.serveur.empreinteDeLHote = u"SHA256:x"_s;
        FicheServeur fiche(b);
        disposer(fiche);
        EXPECT_EQ(fiche.libelleDeLaRangee(u"utilisateur"_s), c.utilisateur);
        EXPECT_EQ(fiche.libelleDeLaRangee(u"motDePasse"_s), c.motDePasse);
        EXPECT_EQ(fiche.libelleDeLaRangee(u"cle"_s).has_value(), c.cle);
        EXPECT_EQ(fiche.libelleDeLaRangee(u"phrase"_s).has_value(), c.cle);
        EXPECT_EQ(fiche.libelleDeLaRangee(u"region"_s).has_value(), c.region);
        EXPECT_EQ(fiche.libelleDeLaRangee(u"dossier"_s), c.dossier);
        EXPECT_EQ(fiche.libelleDeLaRangee(u"authentification"_s).has_value(), c.protocole == ProtocoleDEnvoi::sftp);
        EXPECT_EQ(fiche.libelleDeLaRangee(u"empreinte"_s).has_value(), c.protocole == ProtocoleDEnvoi::sftp)
            << "the server key shows for SFTP only";
        EXPECT_EQ(fiche.champ(u"passif"_s)->isHidden(), c.protocole != ProtocoleDEnvoi::ftp);
        enregistrerInstantanes(fiche, u"FicheServeur-"_s + rawValue(c.protocole) + (c.parCle ? u"-cle"_s : QString()));
    }
}

// Each row's label sits on the text line of its field: the label's first baseline is the field's
// text baseline, for every protocol's rows.
TEST_F(AServerForm, setsEachLabelOnTheTextLineOfItsField)
{
    const struct {
        ProtocoleDEnvoi protocole;
        QStringList rangees;
    } cas[] = {
        {ProtocoleDEnvoi::sftp, {u"nom"_s, u"adresse"_s, u"utilisateur"_s, u"motDePasse"_s, u"dossier"_s}},
        {ProtocoleDEnvoi::ftp, {u"nom"_s, u"adresse"_s, u"utilisateur"_s, u"motDePasse"_s, u"dossier"_s}},
        {ProtocoleDEnvoi::s3, {u"nom"_s, u"adresse"_s, u"utilisateur"_s, u"region"_s, u"dossier"_s}},
        {ProtocoleDEnvoi::webdav, {u"nom"_s, u"adresse"_s, u"utilisateur"_s, u"motDePasse"_s, u"dossier"_s}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(int(c.protocole));
        FicheServeur fiche(brouillon(c.protocole));
        fiche.resize(520, 640);
        disposer(fiche);
        QCoreApplication::processEvents();
        for (const QString& cle : c.rangees) {
            SCOPED_TRACE(cle.toStdString());
            auto* champ = qobject_cast<QLineEdit*>(fiche.champ(cle));
            QLabel* libelle = fiche.libelle(cle);
            ASSERT_NE(champ, nullptr);
            ASSERT_NE(libelle, nullptr);
            ASSERT_TRUE(champ->isVisible());
            ASSERT_FALSE(libelle->text().isEmpty());
            // The field's text line, as its cursor spans it.
            const QRect curseur = champ->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            const int ligneDuChamp = champ->mapTo(&fiche, curseur.topLeft()).y()
                + (curseur.height() - champ->fontMetrics().height()) / 2 + champ->fontMetrics().ascent();
            const int ligneDuLibelle = libelle->mapTo(&fiche, QPoint(0, 0)).y() + libelle->contentsRect().top()
                + libelle->fontMetrics().ascent();
            EXPECT_NEAR(ligneDuChamp, ligneDuLibelle, 1);
        }
        enregistrerInstantanes(fiche, u"FicheServeur-lignesDeBase-"_s + QString::number(int(c.protocole)));
    }
}

TEST_F(AServerForm, followsThePortRuleAndKeepsHiddenValuesWhenTheProtocolChanges)
{
    BrouillonDeServeur b = brouillon(ProtocoleDEnvoi::sftp);
    b.serveur.authentificationParCle = true;
    b.serveur.nomDeLaCle = u"id_ed25519"_s;
    b.secrets.clePrivee = u"-----BEGIN OPENSSH PRIVATE KEY-----"_s;
    FicheServeur fiche(b);
    QSignalSpy modifications(&fiche, &FicheServeur::brouillonModifie);
    choisirDansLeMenu(fiche, ProtocoleDEnvoi::ftp);
    EXPECT_EQ(fiche.brouillon().serveur.port, 21);
    EXPECT_EQ(fiche.libelleDeLaRangee(u"motDePasse"_s), u"Mot de passe"_s);
    EXPECT_EQ(qobject_cast<QLineEdit*>(fiche.champ(u"port"_s))->text(), u"21"_s);
    choisirDansLeMenu(fiche, ProtocoleDEnvoi::s3);
    EXPECT_EQ(fiche.brouillon().serveur.port, 443);
    choisirDansLeMenu(fiche, ProtocoleDEnvoi::sftp);
    EXPECT_EQ(fiche.brouillon().serveur.port, 22) << "443 was S3's default";
    EXPECT_TRUE(fiche.libelleDeLaRangee(u"cle"_s).has_value());
    EXPECT_EQ(qobject_cast<QLabel*>(fiche.champ(u"nomDeLaCle"_s))->text(), u"id_ed25519"_s);
    EXPECT_EQ(modifications.count(), 3);
}

// The port field takes what validation must then report, 0 and 65536 included.
TEST_F(AServerForm, takesAnyPortOfUpToSixDigitsForTheSheetToValidate)
{
    FicheServeur fiche(brouillon(ProtocoleDEnvoi::sftp));
    auto* port = qobject_cast<QLineEdit*>(fiche.champ(u"port"_s));
    for (const auto& [tape, attendu] : {std::pair{u"0"_s, 0}, {u"65536"_s, 65536}, {u"1"_s, 1}, {u"65535"_s, 65535}}) {
        port->selectAll();
        QTest::keyClick(port, Qt::Key_Backspace);
        QTest::keyClicks(port, tape + u"x"_s);
        EXPECT_EQ(fiche.brouillon().serveur.port, attendu);
        EXPECT_EQ(port->text(), tape);
    }
}

TEST_F(AServerForm, forgetsTheServerKeyAtOnce)
{
    BrouillonDeServeur b = brouillon(ProtocoleDEnvoi::sftp);
    b.serveur.empreinteDeLHote = u"SHA256:abcdef"_s;
    FicheServeur fiche(b);
    ASSERT_TRUE(fiche.libelleDeLaRangee(u"empreinte"_s).has_value());
    for (QPushButton* bouton : fiche.findChildren<QPushButton*>())
        if (bouton->text() == u"Oublier"_s)
            QTest::mouseClick(bouton, Qt::LeftButton);
    EXPECT_EQ(fiche.brouillon().serveur.empreinteDeLHote, QString());
    EXPECT_FALSE(fiche.libelleDeLaRangee(u"empreinte"_s).has_value());
}

TEST_F(AServerForm, readsKeyFilesMadeBySshKeygenAndClearsTheKeyForAnythingElse)
{
    const QString ed25519 = paireDeCles(u"ed25519"_s, u"id_ed25519"_s);
    const QString rsa = paireDeCles(u"rsa"_s, u"id_rsa"_s);
    QByteArray pasUtf8("-----BEGIN OPENSSH PRIVATE KEY-----\n\xff\xfe\n-----END OPENSSH PRIVATE KEY-----\n");
    QByteArray tropGrand = "-----BEGIN OPENSSH PRIVATE KEY-----\n" + QByteArray(tailleMaximaleDeCle, 'A');
    const struct {
        QString chemin;
        std::optional<QString> nom;
    } cas[]{
        {ed25519, u"id_ed25519"_s},
        {rsa, u"id_rsa"_s},
        {ed25519 + u".pub"_s, std::nullopt},
        {fichier(u"latin1"_s, pasUtf8), std::nullopt},
        {fichier(u"grand"_s, tropGrand), std::nullopt},
        {dossier.path(), std::nullopt},
        {dossier.filePath(u"absent"_s), std::nullopt},
    };
    for (const auto& c : cas) {
        BrouillonDeServeur b = brouillon(ProtocoleDEnvoi::sftp);
        b.serveur.authentificationParCle = true;
        b.serveur.nomDeLaCle = u"ancienne"_s;
        b.secrets.clePrivee = u"ancienne clé"_s;
        FicheServeur fiche(b);
        fiche.setChoixDeFichier([&](QWidget*) { return c.chemin; });
        fiche.choisirLaCle();
        EXPECT_EQ(fiche.brouillon().serveur.nomDeLaCle, c.nom.value_or(QString())) << c.chemin.toStdString();
        if (c.nom) {
            QFile f(c.chemin);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(fiche.brouillon().secrets.clePrivee, QString::fromUtf8(f.readAll()));
        } else {
            EXPECT_EQ(fiche.brouillon().secrets.clePrivee, QString());
            EXPECT_EQ(qobject_cast<QLabel*>(fiche.champ(u"nomDeLaCle"_s))->text(), u"Aucune clé choisie"_s);
        }
    }
    BrouillonDeServeur garde = brouillon(ProtocoleDEnvoi::sftp);
    garde.serveur.nomDeLaCle = u"id_ed25519"_s;
    FicheServeur fiche(garde);
    fiche.setChoixDeFichier([](QWidget*) { return QString(); });
    fiche.choisirLaCle();
    EXPECT_EQ(fiche.brouillon().serveur.nomDeLaCle, u"id_ed25519"_s) << "a cancelled choice keeps the key";
}

// A FIFO named like a key would block the window's thread on its opening until something
// writes into it: it is refused without waiting.
TEST_F(AServerForm, refusesAFifoWithoutWaitingOnIt)
{
    const QString fifo = dossier.filePath(u"id_fifo"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    auto lecture = std::async(std::launch::async, [&] { return lireLaCle(fifo); });
    const bool fini = lecture.wait_for(60s) == std::future_status::ready;
    if (!fini) {
        // Unblock the read so that the test ends.
        QFile ecrivain(fifo);
        (void)ecrivain.open(QIODevice::WriteOnly);
    }
    ASSERT_TRUE(fini) << "the reading of a FIFO waited for a writer";
    EXPECT_EQ(lecture.get().has_value(), false);
}

TEST_F(AServerForm, opensTheKeyDialogInTheSshFolderWithHiddenFiles)
{
    // A home of the test's own, with its .ssh folder.
    const QByteArray home = qgetenv("HOME");
    ASSERT_TRUE(QDir(dossier.path()).mkdir(u".ssh"_s));
    qputenv("HOME", QFile::encodeName(dossier.path()));
    const auto dialogue = FicheServeur::nouveauDialogueDeCle(nullptr);
    const QString attendu = QDir::home().filePath(u".ssh"_s);
    qputenv("HOME", home);
    EXPECT_TRUE(dialogue->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialogue->fileMode(), QFileDialog::ExistingFile);
    EXPECT_TRUE(dialogue->filter().testFlag(QDir::Hidden));
    EXPECT_EQ(dialogue->directory().absolutePath(), attendu);
    EXPECT_EQ(dialogue->labelText(QFileDialog::Accept), u"Choisir"_s);
}

TEST_F(AServerForm, showsTheTestResultInGreenOrInOrange)
{
    for (const Apparence apparence : {Apparence::claire, Apparence::sombre}) {
        const AvecApparence appliquee(apparence);
        const struct {
            TestDeConnexion::Bilan bilan;
            QColor couleur;
        } cas[]{
            {{{u"Connexion établie."_s, u"Dossier distant lu : 3 éléments."_s}, std::nullopt, std::nullopt, false},
                Palette::couleur(CouleurDePalette::accent, apparence)},
            {{{u"Connexion établie."_s}, u"Le serveur refuse d'y écrire."_s, std::nullopt, false},
                Palette::couleur(CouleurSysteme::orange)},
        };
        for (const auto& c : cas) {
            FicheServeur fiche(brouillon(ProtocoleDEnvoi::ftp));
            fiche.setTest(c.bilan);
            fiche.resize(520, fiche.sizeHint().height());
            const QImage image = rendu(fiche);
            QWidget* bloc = fiche.blocDuTest();
            ASSERT_FALSE(bloc->isHidden());
            const QPoint coin = bloc->mapTo(&fiche, QPoint(bloc->width() - 6, bloc->height() / 2));
            EXPECT_TRUE(
                memeCouleur(melange(Palette::avecAlpha(c.couleur, 0.1f), fiche.palette().color(QPalette::Window)),
                    couleurA(image, coin)));
            const QString lignes = qobject_cast<QLabel*>(fiche.champ(u"lignesDuTest"_s))->text();
            for (const QString& etape : c.bilan.etapes)
                EXPECT_TRUE(lignes.contains(etape));
            if (c.bilan.erreur) {
                EXPECT_TRUE(lignes.endsWith(*c.bilan.erreur));
            }
            EXPECT_TRUE(fiche.boutonAccepter()->isHidden());
        }
    }
}

} // namespace
