// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Export/EnvoiProgressBar.h"
#include "Views/Sheets/Export/EnvoiEnCours.h"
#include "Views/Sheets/Export/ModeleDesElements.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Sending/CoffreEnMemoire.h"
#include "Sending/DestinationScriptee.h"
#include "Sending/EnvoiCoordinator.h"
#include "Sending/ServeursDEnvoi.h"
#include "Views/Kit/Bandeaux/BandeauDeProbleme.h"
#include "Views/Kit/Bandeaux/CroixDeFermeture.h"
#include "Views/Kit/Bandeaux/FermetureDeBarre.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "Views/Kit/Survol.h"
#include "Views/support/Instantanes.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "support/BibliothequeTemporaire.h"
#include "support/HorlogeFactice.h"
#include "support/ImagesDeTest.h"
#include "support/SousLInterface.h"

#include <QAbstractItemModelTester>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A send queue over a temporary library, a server list with an in-memory vault, a clock the test
// moves, and a registry whose protocols reach one scripted server; the capsule and the detail
// follow it.
class TheSendViews : public ::testing::Test, public BibliothequeTemporaire {
protected:
    UserDefaults defauts{dossier.filePath(u"reglages.json"_s)};
    AppSettings reglages{defauts, {u"fr"_s}};
    JeuDeChamps jeu{u"envoi"_s, {ChampXMP::titre}, LangueEcrite::anglais, u"/"_s};
    CoffreEnMemoire coffre;
    ServeursDEnvoi serveurs{defauts, coffre};
    HorlogeFactice horloge;
    std::shared_ptr<ServeurScripte> distant = std::make_shared<ServeurScripte>();
    RegistreDeDestinations registre;
    std::shared_ptr<EnvoiCoordinator> envoi = std::make_shared<EnvoiCoordinator>(registre, serveurs, horloge);
    int ouvertures = 0;
    SousLInterface langue{LangueInterface::francais};

    void SetUp() override
    {
        distant->horloge = &horloge;
        for (const ProtocoleDEnvoi protocole : tousLesCas<ProtocoleDEnvoi>())
            registre.enregistrer(protocole, DestinationScriptee::fabrique(distant));
    }

    static ServeurDEnvoi serveur()
    {
        ServeurDEnvoi s;
        s.nom = u"Agence"_s;
        s.protocole = ProtocoleDEnvoi::ftp;
        s.adresse = u"depot.example"_s;
        s.cheminDistant = u"/photos"_s;
        return s;
    }

    QList<std::shared_ptr<Photo>> photos(int nombre)
    {
        static const QByteArray jpeg = ImagesDeTest::image(u"jpg"_s);
        QList<std::shared_ptr<Photo>> liste;
        for (int i = 0; i < nombre; ++i) {
            const QString chemin = dossier.filePath(u"p%1.jpg"_s.arg(i));
            QFile fichier(chemin);
            EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
            fichier.write(jpeg);
            auto p = std::make_shared<Photo>(QFileInfo(chemin).fileName(), chemin, u"jpg"_s);
            p->setStatusRaw(u"pret"_s);
            contexte().insert(p);
            liste.append(p);
        }
        contexte().save();
        return liste;
    }

    template <class Condition>
    void attendreQue(Condition condition)
    {
        const QDeadlineTimer limite(60s);
        while (!condition() && !limite.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            horloge.avancer(100ms);
        }
        ASSERT_TRUE(condition()) << "the batch did not get there";
    }
};

TEST_F(TheSendViews, capsuleStopsTheBatchThenShowsTheFinishedLookAndHidesItself20SecondsLater)
{
    EnvoiProgressBar capsule(
        envoi, [this] { ++ouvertures; }, horloge);
    capsule.resize(720, capsule.sizeHint().height());
    disposer(capsule);
    distant->octetsParSeconde = 1000;
    distant->bloquesAPartirDe = 1;
    envoi->start(photos(4), serveur(), reglages, jeu);
    attendreQue([this] { return envoi->termines() == 1; });
    QCoreApplication::processEvents();

    EXPECT_FALSE(capsule.progression()->isHidden());
    EXPECT_TRUE(capsule.avertissement()->isHidden());
    EXPECT_EQ(capsule.titre()->text(), u"Envoi 1 / 4"_s);
    EXPECT_TRUE(EnvoiProgressBar::aMontrer(*envoi));
    EXPECT_TRUE(capsule.secondeLigne()->text().startsWith(u"Agence"_s)) << capsule.secondeLigne()->text().toStdString();
    EXPECT_FALSE(capsule.arreter()->isHidden());
    EXPECT_TRUE(capsule.fermeture()->boutonDeFermeture()->isHidden());
    enregistrerInstantanes(capsule, u"EnvoiProgressBar-enCours"_s);

    QTest::mouseClick(capsule.details(), Qt::LeftButton);
    EXPECT_EQ(ouvertures, 1);
    QTest::mouseClick(capsule.arreter(), Qt::LeftButton);
    EXPECT_TRUE(envoi->arretDemande());
    attendreQue([this] { return !envoi->isRunning(); });
    QCoreApplication::processEvents();

    EXPECT_TRUE(capsule.progression()->isHidden());
    EXPECT_FALSE(capsule.avertissement()->isHidden());
    // The stopped photos were not sent: the capsule counts them and keeps showing.
    EXPECT_EQ(capsule.titre()->text(), u"3 photos non envoyées"_s);
    EXPECT_EQ(capsule.secondeLigne()->text(), u"À relancer depuis la fenêtre d'export."_s);
    EXPECT_TRUE(capsule.arreter()->isHidden());
    EXPECT_FALSE(capsule.fermeture()->boutonDeFermeture()->isHidden());
    EXPECT_EQ(envoi->annules(), 3);
    EXPECT_TRUE(EnvoiProgressBar::aMontrer(*envoi)) << "three photos wait to be sent again";
    enregistrerInstantanes(capsule, u"EnvoiProgressBar-fini"_s);

    horloge.avancer(19s);
    EXPECT_FALSE(envoi->barreDesEchecsMasquee());
    horloge.avancer(1s);
    EXPECT_TRUE(envoi->barreDesEchecsMasquee());
}

TEST_F(TheSendViews, capsuleShowsTheFailuresAndTheMessageThatEndedTheBatch)
{
    EnvoiProgressBar capsule(envoi, {}, horloge);
    distant->refusALaConnexion = ErreurDEnvoi::identifiantsRefuses();
    envoi->start(photos(3), serveur(), reglages, jeu);
    attendreQue([this] { return !envoi->isRunning(); });
    QCoreApplication::processEvents();

    // The refused log-in failed some photos and stopped the others: none of the three was sent.
    EXPECT_EQ(capsule.titre()->text(), u"3 photos non envoyées"_s);
    EXPECT_EQ(capsule.secondeLigne()->text(), ErreurDEnvoi::identifiantsRefuses().message());
    EXPECT_TRUE(EnvoiProgressBar::aMontrer(*envoi));
    QTest::mouseClick(capsule.fermeture()->boutonDeFermeture(), Qt::LeftButton);
    EXPECT_TRUE(envoi->barreDesEchecsMasquee());
    EXPECT_FALSE(EnvoiProgressBar::aMontrer(*envoi));
}

// The list follows the items row by row: each tick changes the rows that moved, never the whole
// model.
TEST_F(TheSendViews, detailUpdatesOnlyTheRowsThatMovedAndShowsTheInterruption)
{
    EnvoiEnCours detail(envoi);
    detail.resize(560, 420);
    QAbstractItemModelTester verificateur(detail.modele(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy remises(detail.modele(), &QAbstractItemModel::modelReset);
    QSignalSpy insertions(detail.modele(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changements(detail.modele(), &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(detail.enTete()->isHidden());
    EXPECT_TRUE(detail.bandeau()->isHidden());

    distant->octetsParSeconde = 2000;
    envoi->start(photos(6), serveur(), reglages, jeu);
    attendreQue([this] { return !envoi->isRunning(); });
    QCoreApplication::processEvents();

    EXPECT_EQ(remises.count(), 0);
    EXPECT_EQ(insertions.count(), 1);
    EXPECT_GT(changements.count(), 6);
    for (const QList<QVariant>& changement : changements) {
        const int premier = changement[0].toModelIndex().row();
        const int dernier = changement[1].toModelIndex().row();
        EXPECT_LT(dernier - premier, 6) << "a change of every row at once";
    }
    ASSERT_EQ(detail.modele()->rowCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(detail.modele()->elements()[i], envoi->elements()[i]);
    EXPECT_FALSE(detail.enTete()->isHidden());
    EXPECT_EQ(detail.nomDuServeur()->text(), u"Agence"_s);
    EXPECT_EQ(detail.symboleDuServeur()->nom(), u"server.rack"_s);
    EXPECT_EQ(detail.nombres()->text(), u"6 photos envoyées."_s);
    EXPECT_EQ(detail.progression()->value(), EnvoiEnCours::pasDeProgression);
    enregistrerInstantanes(detail, u"EnvoiEnCours-fini"_s);

    distant->refusALaConnexion = ErreurDEnvoi::identifiantsRefuses();
    envoi->relancerLesEchecs(reglages, jeu); // nothing failed: nothing starts
    envoi->start(photos(2), serveur(), reglages, jeu);
    attendreQue([this] { return !envoi->isRunning(); });
    QCoreApplication::processEvents();
    EXPECT_EQ(remises.count(), 0);
    EXPECT_EQ(detail.modele()->rowCount(), 2);
    EXPECT_FALSE(detail.bandeau()->isHidden());
    EXPECT_EQ(detail.bandeau()->titre()->text(), u"Envoi interrompu"_s);
    EXPECT_EQ(detail.bandeau()->detail()->text(), ErreurDEnvoi::identifiantsRefuses().message());
    enregistrerInstantanes(detail, u"EnvoiEnCours-interrompu"_s);
}

TEST(TheSendDetail, paintsEachItemStateInItsRow)
{
    const SousLInterface langue(LangueInterface::francais);
    EnvoiEnCours detail;
    detail.resize(560, 320);
    using Etat = ElementDEnvoi::Etat;
    QList<ElementDEnvoi> elements;
    const QList<Etat> etats{Etat::enAttente(), Etat::preparation(), Etat::enCours(), Etat::envoye(), Etat::annule(),
        Etat::echec(u"Le serveur a refusé le fichier pour une raison très longue qui ne tient pas sur la ligne."_s)};
    for (qsizetype i = 0; i < etats.size(); ++i) {
        ElementDEnvoi e;
        e.id = QUuid::createUuid();
        e.nom = u"un-nom-de-fichier-assez-long-pour-etre-coupe-au-milieu-%1.jpg"_s.arg(i);
        e.taille = i == 2 ? 0 : 4000;
        e.etat = etats[i];
        elements.append(e);
    }
    EtatDuDetail etat;
    etat.elements = elements;
    etat.chiffres.enCours = true;
    etat.chiffres.elements = elements.size();
    etat.fatalMessage = u"Connexion perdue."_s;
    detail.montrer(etat);
    const QImage image = rendu(detail);
    // The rows are on the card fill, and the failed row draws orange text somewhere at its right.
    const QRect ligne = detail.liste()->visualRect(detail.modele()->index(5));
    const QPoint origine = detail.liste()->viewport()->mapTo(&detail, ligne.topLeft());
    bool orange = false;
    for (int x = origine.x() + ligne.width() / 2; x < origine.x() + ligne.width() && !orange; ++x)
        for (int y = origine.y(); y < origine.y() + ligne.height(); ++y) {
            const QColor c = couleurA(image, x, y);
            orange = orange || (c.red() > c.green() + 40 && c.green() > c.blue() + 20);
        }
    EXPECT_TRUE(orange);
    EXPECT_FALSE(detail.bandeau()->isHidden());
    enregistrerInstantanes(detail, u"EnvoiEnCours-etats"_s);
}

} // namespace
