// SPDX-License-Identifier: GPL-3.0-or-later
// The Apple sign-in window with a real web engine, in front of the stand-in's start pages.
#include "Views/Connexion/FenetreApple.h"

#include "Service/SurfaceDeConnexion.h"
#include "Views/Connexion/ChargeurDuModuleWeb.h"
#include "support/AffichageQt.h"
#include "support/FinDeTache.h"
#include "support/StandInDuService.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

class TheAppleWindow : public ::testing::Test {
protected:
    static inline std::unique_ptr<StandInDuService> standIn;

    static void SetUpTestSuite()
    {
        standIn = std::make_unique<StandInDuService>();
        FenetreApple::faireConfianceEnTest(StandInDuService::certificatDeLAutorite());
    }
    static void TearDownTestSuite()
    {
        FenetreApple::faireConfianceEnTest({});
        standIn.reset();
    }
    void SetUp() override { ASSERT_TRUE(standIn->pret()) << standIn->erreur().toStdString(); }

    static QUrl depart()
    {
        return QUrl(standIn->adresse()
            + u"/v1/auth/apple/start?challenge=E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM&device=Poste"_s);
    }
};

TEST_F(TheAppleWindow, followsTheServicesPageToTheCallbackAndHandsBackItsWholeAddress)
{
    auto attente = FenetreApple::ouvrir(depart());
    FenetreApple* fenetre = FenetreApple::courante();
    ASSERT_NE(fenetre, nullptr);
    EXPECT_EQ(fenetre->windowTitle(), u"Connexion au compte Apple"_s);
    EXPECT_EQ(fenetre->size(), QSize(520, 680));
    EXPECT_EQ(fenetre->minimumSize(), QSize(420, 520));
    // Read before the wait is run: the window exists already, with its size and its bar set, but
    // stays fully transparent.
    EXPECT_EQ(fenetre->windowOpacity(), 0.0);
    // The challenge and the device that depart() puts in the query do not appear in the bar.
    EXPECT_EQ(fenetre->barreDAdresse()->text(), u"127.0.0.1/v1/auth/apple/start"_s);
    EXPECT_FALSE(fenetre->padlock()->isHidden());

    // Once the wait is over courante() is null, so fenetre must not be used past this line.
    const auto retour = finDe(std::move(attente));
    ASSERT_TRUE(retour.aUneValeur()) << retour.echec().errorDescription().toStdString();
    EXPECT_EQ(retour->scheme(), u"pictavo"_s);
    EXPECT_FALSE(QUrlQuery(*retour).queryItemValue(u"code"_s).isEmpty());
    EXPECT_EQ(FenetreApple::courante(), nullptr);
}

TEST_F(TheAppleWindow, endsWithACancellationWhenClosedOrReplacedByAnotherOne)
{
    // A page that stays: the callback never comes.
    const QUrl attenteSansFin(standIn->adresse() + u"/v1/packs"_s);
    auto premiere = FenetreApple::ouvrir(attenteSansFin);
    // Opening a second window while the first still waits is what ends the first; both waits are
    // kept, so that each one's end can be read.
    auto seconde = FenetreApple::ouvrir(attenteSansFin);
    const auto remplacee = finDe(std::move(premiere));
    ASSERT_FALSE(remplacee.aUneValeur());
    EXPECT_EQ(remplacee.echec(), PVError::cancelled());

    FenetreApple* ouverte = FenetreApple::courante();
    ASSERT_NE(ouverte, nullptr);
    ouverte->close();
    const auto fermee = finDe(std::move(seconde));
    ASSERT_FALSE(fermee.aUneValeur());
    EXPECT_EQ(fermee.echec(), PVError::cancelled());
}

TEST_F(TheAppleWindow, endsWithTheFailureOfALoadTheEngineCannotMake)
{
    const auto retour
        = finDe(FenetreApple::ouvrir(QUrl(u"https://127.0.0.1:1/v1/auth/apple/start"_s))); // a port the engine refuses
    ASSERT_FALSE(retour.aUneValeur());
    EXPECT_EQ(retour.echec().cas(), PVError::Cas::transport);
}

TEST_F(TheAppleWindow, isTheAccountsSurfaceAndClosesWhenTheWaitIsStopped)
{
    std::stop_source arret;
    auto attente = FenetreApple::surface()->ouvrir(QUrl(standIn->adresse() + u"/v1/packs"_s), arret.get_token());
    // The window has to be open before the stop is asked, or the cancellation below would not show
    // that a stop ends a running wait.
    ASSERT_NE(FenetreApple::courante(), nullptr);
    arret.request_stop();
    const auto retour = finDe(std::move(attente));
    ASSERT_FALSE(retour.aUneValeur());
    EXPECT_EQ(retour.echec(), PVError::cancelled());
}

// Without its web view's module, the window does not open: the wait ends at once with a message
// that names the module, whether the module is missing or is no loadable module.
TEST_F(TheAppleWindow, withoutItsModuleEndsWithAMessageNamingTheModuleAndOpensNoWindow)
{
    struct Cas {
        const char* nom;
        QByteArray contenu; // empty: no file at all
    };
    const Cas cas[] = {{"missing", {}}, {"not a module", "ceci n'est pas une bibliothèque"}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        QTemporaryDir dossier;
        if (!c.contenu.isEmpty()) {
            QFile faux(dossier.filePath(ChargeurDuModuleWeb::fichier));
            ASSERT_TRUE(faux.open(QIODevice::WriteOnly));
            faux.write(c.contenu);
        }
        ChargeurDuModuleWeb::chercherEnTestDans({dossier.path()});
        // The same address ends with a transport failure when the module is there; a message here
        // shows that the module is looked for before the page is loaded.
        const auto retour = finDe(FenetreApple::ouvrir(QUrl(u"https://127.0.0.1:1/v1/auth/apple/start"_s)));
        // Put back before the assertions: an ASSERT that fails leaves the test at once, and the
        // next ones would search a temporary folder already deleted.
        ChargeurDuModuleWeb::chercherEnTestDans({});
        ASSERT_FALSE(retour.aUneValeur());
        EXPECT_EQ(retour.echec().cas(), PVError::Cas::message);
        const QString texte = retour.echec().errorDescription();
        // A missing file is named by its file name, a file that does not load by the folder it was
        // found in.
        EXPECT_TRUE(texte.contains(c.contenu.isEmpty() ? ChargeurDuModuleWeb::fichier : dossier.path()))
            << texte.toStdString();
        EXPECT_EQ(FenetreApple::courante(), nullptr);
    }
    // Back in its usual place, the module loads.
    EXPECT_TRUE(ChargeurDuModuleWeb::fabrique().aUneValeur());
}

} // namespace
