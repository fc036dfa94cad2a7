// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Bienvenue/FenetreDeBienvenue.h"
#include "Views/Bienvenue/PresenterBienvenue.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Reglages/AppSettings.h"
#include "Service/Offre.h"
#include "Service/PVAccount.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Keychain/RangementEnMemoire.h"
#include "platform/Network/SessionURL.h"
#include "support/AffichageQt.h"
#include "support/DevantLeStandIn.h"
#include "support/HorlogeFactice.h"
#include "support/StandInDuService.h"

#include "Views/Kit/Base/BoutonProeminent.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/support/Instantanes.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the welcome window through its presenter: the delay before it appears, the choices made
// in it, and what closing it stores. The fixture wires real settings and a real account to
// temporary defaults, and a fake clock replaces waiting. A test shows the main window, tells the
// presenter, advances the clock, then lets Qt handle its events before looking at the result. The
// credits notice is tested apart, on windows built without the presenter, and once more with an
// offer loaded from the local service.
Offre offreDe(qint64 creditsOfferts)
{
    Offre offre;
    offre.welcomeCredits = creditsOfferts;
    return offre;
}

// A main window stand-in (a plain top-level widget) with the welcome presenter over it, its own
// defaults, a fake clock and an account whose service answers nowhere (or the stand-in's).
struct LaBienvenue : ::testing::Test {
    QTemporaryDir dossier;
    UserDefaults defauts{dossier.filePath(u"defaults.json"_s)};
    std::unique_ptr<AppSettings> reglages;
    RangementEnMemoire trousseau;
    QUrl adresseDuService{u"https://127.0.0.1:9/"_s};
    std::unique_ptr<PVAccount> compte;
    HorlogeFactice horloge;
    std::unique_ptr<QWidget> principale;
    std::unique_ptr<PresenterBienvenue> presenter;
    QStringList ouvertes;
    // Read when the fixture is built, before SetUp changes the language, so that TearDown can put
    // it back for the tests that follow.
    LangueInterface langueAvant = langueCourante();

    void SetUp() override
    {
        reglages = std::make_unique<AppSettings>(defauts, QStringList{u"fr-FR"_s});
        // Set explicitly because the tests compare French button texts.
        reglages->setLangueInterface(LangueInterface::francais);
        // The address is given as a function, so a derived fixture can change adresseDuService
        // after the account is built.
        compte = std::make_unique<PVAccount>(defauts, trousseau, [this] { return adresseDuService; });
        principale = std::make_unique<QWidget>();
        principale->resize(1100, 700);
        presenter = std::make_unique<PresenterBienvenue>(PresenterBienvenue::Environnement{*principale, defauts,
            *reglages, *compte, [this](const QString& identifiant) { ouvertes << identifiant; }, horloge});
    }

    void TearDown() override
    {
        // The presenter refers to the main window, so it goes first.
        presenter.reset();
        principale.reset();
        definirLangueCourante(langueAvant);
    }

    static void tourner(int fois = 3)
    {
        // Handling one event can post others, hence several passes.
        for (int i = 0; i < fois; ++i)
            QCoreApplication::processEvents();
    }

    // The window comes on screen and the 0.3 s pass.
    FenetreDeBienvenue* presenter03()
    {
        // The order matters: the delay counts from quandLaFenetreApparait, so the clock moves
        // after that call. The result is null if no window came up, which callers check before
        // using it.
        principale->show();
        presenter->quandLaFenetreApparait();
        horloge.avancer(PresenterBienvenue::delai);
        tourner();
        return presenter->fenetre();
    }

    // Empty means the key holds no boolean, which differs from a stored false.
    [[nodiscard]] std::optional<bool> vue() const { return defauts.boolean(PresenterBienvenue::cleBienvenueVue); }
};

} // namespace

TEST_F(LaBienvenue, sAffiche03sApresLaPremiereApparitionCommeFeuilleDe480)
{
    principale->show();
    presenter->quandLaFenetreApparait();
    // Stops one unit short of the delay, and the next advance adds that unit. The pair pins the
    // exact moment: a window shown early fails the first check, one shown late fails the second.
    horloge.avancer(PresenterBienvenue::delai - Horloge::Duree(1));
    tourner();
    EXPECT_FALSE(presenter->visible());
    horloge.avancer(Horloge::Duree(1));
    tourner();
    ASSERT_TRUE(presenter->visible());
    FenetreDeBienvenue* fenetre = presenter->fenetre();
    EXPECT_TRUE(fenetre->isVisible());
    EXPECT_EQ(fenetre->windowModality(), Qt::WindowModal);
    EXPECT_EQ(fenetre->parentWidget(), principale.get());
    EXPECT_EQ(fenetre->width(), 480);
    EXPECT_FALSE(vue().value_or(false)) << "seen only once closed";

    // Any close marks it seen and sets the analysis language from the interface's.
    reglages->setMetadataLanguage(MetadataLanguage::allemand);
    // German was set just above, so "francais" below shows that the close replaces the analysis
    // language with the interface's. reject() stands for closing without the main button.
    fenetre->reject();
    tourner();
    EXPECT_FALSE(presenter->visible());
    EXPECT_EQ(vue(), true);
    EXPECT_EQ(defauts.string(u"langueAnalyseParDefaut"_s), u"francais"_s);

    // Next appearance: nothing.
    presenter->quandLaFenetreApparait();
    // Well past the 0.3 s delay, so a window that was merely late would show.
    horloge.avancer(std::chrono::seconds(5));
    tourner();
    EXPECT_FALSE(presenter->visible());
}

TEST_F(LaBienvenue, neSAffichePasQuandLeTutorielAEteVu)
{
    // Set before the appearance is announced, since the presenter decides then: the welcome is
    // marked seen before the clock moves.
    defauts.set(PresenterBienvenue::cleTutorielDejaVu, true);
    principale->show();
    presenter->quandLaFenetreApparait();
    EXPECT_EQ(vue(), true) << "marked seen at once";
    horloge.avancer(std::chrono::seconds(1));
    tourner();
    EXPECT_FALSE(presenter->visible());
    // Here nothing was closed, so the analysis language is left unset, unlike after a real close.
    EXPECT_FALSE(defauts.contains(u"langueAnalyseParDefaut"_s));
}

TEST_F(LaBienvenue, resteOuverteEnAnglaisEtFermeeStockeAnglais)
{
    FenetreDeBienvenue* fenetre = presenter03();
    ASSERT_NE(fenetre, nullptr);
    EXPECT_EQ(fenetre->commencer()->text(), u"Commencer"_s);
    // The group's button ids are the values of LangueInterface, and French is 0.
    EXPECT_TRUE(fenetre->langues()->button(0)->isChecked());

    fenetre->langues()->button(int(LangueInterface::anglais))->click();
    tourner();
    EXPECT_EQ(reglages->langueInterface(), LangueInterface::anglais);
    // Comparing pointers shows that the same window changed its texts in place, so the buttons
    // fetched from it stay valid.
    ASSERT_EQ(presenter->fenetre(), fenetre) << "the welcome stays open";
    EXPECT_TRUE(fenetre->isVisible());
    EXPECT_EQ(fenetre->commencer()->text(), u"Get Started"_s);
    EXPECT_EQ(fenetre->langues()->button(0)->text(), u"Français"_s) << "language names stay in their language";
    EXPECT_TRUE(fenetre->langues()->button(int(LangueInterface::anglais))->isChecked());
    enregistrerInstantanes(*fenetre, u"FenetreDeBienvenue-anglais"_s);

    fenetre->commencer()->click();
    tourner();
    EXPECT_FALSE(presenter->visible());
    // The language stored is the one in force at the close, not the French the window opened with.
    EXPECT_EQ(defauts.string(u"langueAnalyseParDefaut"_s), u"anglais"_s);
    EXPECT_EQ(vue(), true);
}

TEST_F(LaBienvenue, leThemeChoisiVaAuxReglages)
{
    FenetreDeBienvenue* fenetre = presenter03();
    ASSERT_NE(fenetre, nullptr);
    EXPECT_TRUE(fenetre->themes()->button(0)->isChecked());
    fenetre->themes()->button(2)->click();
    // No events are run in between: the click itself must change the setting.
    EXPECT_EQ(reglages->appearance(), u"dark"_s);
    EXPECT_EQ(fenetre->themes()->button(2)->text(), u"Sombre"_s);
}

TEST_F(LaBienvenue, creerMonCompteFermeEtOuvreLOngletDuCompte)
{
    // The offer is known before the window opens, so the notice shows without an answer from the
    // service.
    compte->appliquerOffre(offreDe(5));
    FenetreDeBienvenue* fenetre = presenter03();
    ASSERT_NE(fenetre, nullptr);
    ASSERT_TRUE(fenetre->avis()->isVisible());
    fenetre->creerMonCompte()->click();
    tourner();
    EXPECT_FALSE(presenter->visible());
    EXPECT_EQ(vue(), true);
    // The optional tells a request for tab 0 from no request at all. The list below then shows
    // that "settings" was opened exactly once.
    EXPECT_EQ(reglages->ongletReglagesDemande(), std::optional<qint64>(0));
    EXPECT_EQ(ouvertes, QStringList{u"settings"_s});
}

// "Commencer" is the window's prominent button: filled with the palette's green (darkened where
// white text would not read on it) with white text, in both appearances; the window lies on the
// palette's background (white, or black in the dark appearance).
TEST_F(LaBienvenue, montreCommencerEnBoutonProeminentSurLeFondDeLaPalette)
{
    FenetreDeBienvenue* fenetre = presenter03();
    ASSERT_NE(fenetre, nullptr);
    for (const Apparence apparence : {Apparence::claire, Apparence::sombre}) {
        SCOPED_TRACE(apparence == Apparence::claire ? "claire" : "sombre");
        AvecApparence sous(apparence);
        // Lets the window take the new appearance before its colours are read.
        tourner();
        QPushButton* commencer = fenetre->commencer();
        const QColor fond = fondProeminent(fenetre);
        // The expected colour is worked out again from the palette, so changing the accent does
        // not break the test.
        EXPECT_EQ(fond,
            Palette::lisibleSur(
                Palette::couleur(CouleurDePalette::accent, apparence), Qt::white, Palette::contrasteDuTexte));
        EXPECT_EQ(commencer->palette().color(QPalette::Button), fond);
        EXPECT_EQ(commencer->palette().color(QPalette::ButtonText), QColor(Qt::white));
        EXPECT_TRUE(commencer->isDefault());
        const QImage image = rendu(*fenetre);
        // Six pixels in from the left edge at mid-height falls on the button's fill, clear of its
        // centred text. The rendered pixel is compared with a tolerance of 24, while the palette
        // colours above must match exactly.
        const QPoint dansLeBouton = commencer->mapTo(fenetre, QPoint(6, commencer->height() / 2));
        EXPECT_TRUE(memeCouleur(fond, couleurA(image, dansLeBouton), 24));
        EXPECT_TRUE(memeCouleur(Palette::couleur(CouleurDePalette::surface, apparence), couleurA(image, QPoint(2, 2))));
    }
    enregistrerInstantanes(*fenetre, u"FenetreDeBienvenue-commencer"_s);
}

TEST_F(LaBienvenue, entreeFermeCommeCommencer)
{
    FenetreDeBienvenue* fenetre = presenter03();
    ASSERT_NE(fenetre, nullptr);
    EXPECT_TRUE(fenetre->commencer()->isDefault());
    // The key goes to the window, not to the button, so it closes through the default button.
    QTest::keyClick(fenetre, Qt::Key_Return);
    tourner();
    EXPECT_FALSE(presenter->visible());
    EXPECT_EQ(vue(), true);
}

// One offer and the notice expected for it. An empty `offerts` would leave the account without an
// offer, which is not the same as an offer of 0.
struct CasDOffre {
    const char* nom;
    std::optional<qint64> offerts;
    bool connecte;
    std::optional<QString> phrase; // none: no notice
};

class LAvisDesCredits : public LaBienvenue, public ::testing::WithParamInterface<CasDOffre> {};

TEST_P(LAvisDesCredits, suitLOffreEtLeCompte)
{
    const auto& cas = GetParam();
    if (cas.offerts)
        compte->appliquerOffre(offreDe(*cas.offerts));
    // Built directly with its last two arguments empty, so neither presenter nor clock takes part.
    FenetreDeBienvenue fenetre(*reglages, *compte, {}, {});
    fenetre.show();
    tourner();
    // A child widget is visible only once its window is shown, hence the show() and event passes
    // first.
    EXPECT_EQ(fenetre.avis()->isVisible(), cas.phrase.has_value());
    if (cas.phrase) {
        EXPECT_EQ(fenetre.phraseDesCredits()->text(), *cas.phrase);
        enregistrerInstantanes(fenetre, u"FenetreDeBienvenue-"_s + QString::fromLatin1(cas.nom));
    }
}

// 0 hides the notice, 1 takes the singular and 5 the plural.
INSTANTIATE_TEST_SUITE_P(Cas, LAvisDesCredits,
    ::testing::Values(CasDOffre{"zero", 0, false, std::nullopt},
        CasDOffre{"un", 1, false, u"1 crédit vous est offert"_s},
        CasDOffre{"cinq", 5, false, u"5 crédits vous sont offerts"_s}),
    [](const auto& info) { return std::string(info.param.nom); });

namespace {

// The same welcome in front of the local stand-in of the service, which offers 10 credits.
struct LaBienvenueEtLeService : DevantLeStandIn<LaBienvenue> {
    void SetUp() override
    {
        exigerLeStandIn();
        LaBienvenue::SetUp();
        // Replaced after the base SetUp, yet in time: the account asks for its address through a
        // function, and the window that loads the offer opens later.
        adresseDuService = QUrl(standIn->adresse());
    }
};

} // namespace

TEST_F(LaBienvenueEtLeService, chargeLOffreAbsenteEtMontreLAvisSansActionDeLUtilisateur)
{
    // The account knows no offer: the window reads it as it opens (the stand-in may answer while
    // it comes on screen, so no state between is checked).
    ASSERT_FALSE(compte->creditsOfferts().has_value());
    FenetreDeBienvenue* fenetre = presenter03();
    ASSERT_NE(fenetre, nullptr);
    // The answer comes over a real connection, which the fake clock does not drive. The wait keeps
    // handling events and ends as soon as the notice shows, or fails after 60 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fenetre->avis()->isVisible(); }, 60000));
    EXPECT_EQ(fenetre->phraseDesCredits()->text(), u"10 crédits vous sont offerts"_s);
    enregistrerInstantanes(*fenetre, u"FenetreDeBienvenue"_s);
}
