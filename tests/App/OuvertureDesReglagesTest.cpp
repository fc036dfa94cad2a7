// SPDX-License-Identifier: GPL-3.0-or-later
// The settings window as the program's own window opens it: each of its openers reaches its tab,
// and every tab has its page.
#include "FenetreDuProgramme.h"

#include "App/PictavoApp.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Runs/PlanDeTraduction.h"
#include "Service/Offre.h"
#include "Service/PVAccount.h"
#include "Views/Bienvenue/FenetreDeBienvenue.h"
#include "Views/Bienvenue/PresenterBienvenue.h"
#include "Views/Kit/Bandeaux/ManualModeBanner.h"
#include "Views/Kit/Barres/BoutonDeBarre.h"
#include "Views/Kit/Fenetres/OuvertureDesReglages.h"
#include "Views/MainWindow/Barre/BarreDeLaFenetre.h"
#include "Views/MainWindow/Barre/TravauxDeLaFenetre.h"
#include "Views/MainWindow/EtapeTutoriel.h"
#include "Views/MainWindow/FenetreDeLApplication.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"
#include "Views/MainWindow/RootView.h"
#include "Views/Scenes/BarreDesMenus.h"
#include "Views/Settings/AppearanceSettings.h"
#include "Views/Settings/OngletsDesReglages.h"
#include "Views/Settings/PageVideDesReglages.h"
#include "Views/Settings/ReglagesMisesAJour.h"
#include "Views/Settings/SectionDesinstallation.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Sheets/Travaux/BoiteDeCout.h"
#include "Views/Tutoriel/ApercuDeFenetre.h"
#include "Views/Tutoriel/CarteDEtape.h"
#include "Views/Tutoriel/TutorielOverlay.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// The tags of the tabs this test goes between.
constexpr int compte = 0;
constexpr int caracteres = 3;

struct LesReglagesDuProgramme : FenetreDuProgramme {
    static SettingsView* reglages() { return qobject_cast<SettingsView*>(fenetreDesReglages().data()); }

    // The settings window once it is on screen and active.
    static SettingsView* ouverts()
    {
        const bool la = attendre([] {
            return reglages() != nullptr && reglages()->isVisible() && QApplication::activeWindow() == reglages();
        });
        return la ? reglages() : nullptr;
    }

    // The settings window open on the tab `tag`, chosen with the mouse; the main window active again.
    void ouvrirSur(int tag)
    {
        choisir(fenetre().menus().edition(), u"Réglages…"_s);
        SettingsView* vue = ouverts();
        ASSERT_NE(vue, nullptr);
        QTabBar* barre = vue->onglets()->tabBar();
        QTest::mouseClick(barre, Qt::LeftButton, {}, barre->tabRect(indexDeLOnglet(tag)).center());
        ASSERT_EQ(vue->onglet(), tag);
        fenetre().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre()));
        tourner();
    }

    // The settings window shows the tab `onglet`, and every tab has its page.
    static void verifierLesPages(SettingsView* vue, int onglet)
    {
        ASSERT_NE(vue, nullptr) << "the settings window comes forward";
        EXPECT_EQ(vue->onglet(), onglet);
        EXPECT_EQ(vue->onglets()->currentIndex(), indexDeLOnglet(onglet));
        for (const OngletDesReglages& o : ongletsDesReglages) {
            QWidget* page = vue->page(o.tag);
            ASSERT_NE(page, nullptr) << o.tag;
            EXPECT_EQ(qobject_cast<PageVideDesReglages*>(page), nullptr) << "tab " << o.tag << " has its page";
        }
        auto* interface = qobject_cast<AppearanceSettings*>(vue->page(5));
        ASSERT_NE(interface, nullptr) << "the Interface tab holds the interface page";
        ASSERT_NE(interface->reglagesMisesAJour(), nullptr);
        EXPECT_EQ(interface->reglagesMisesAJour()->entete()->text(), u"Mises à jour"_s);
        ASSERT_NE(interface->desinstallation(), nullptr);
        EXPECT_EQ(interface->desinstallation()->entete()->text(), u"Désinstallation"_s);
    }

    // Escape in the settings window closes it; the main window is active again.
    void fermerLesReglages()
    {
        touche(Qt::Key_Escape);
        ASSERT_TRUE(attendre([] { return reglages() == nullptr || !reglages()->isVisible(); }));
        attendre([] { return QApplication::activeModalWidget() == nullptr; });
        revenirALaFenetre();
    }

    // Clicks the button « Acheter des crédits » of the sheet that comes over the window.
    void acheterDansLaFeuille()
    {
        QDialog* feuille = dialogue();
        ASSERT_NE(feuille, nullptr);
        auto* cout = feuille->findChild<BoiteDeCout*>();
        ASSERT_NE(cout, nullptr);
        ASSERT_TRUE(attendre([cout] { return cout->acheter()->isVisible(); }));
        cliquer(cout->acheter());
    }
};

struct Ouvreur {
    const char* nom;
    std::function<void(LesReglagesDuProgramme&)> ouvrir;
    int onglet; // the tab the window shows then
};

// Each opener, with the settings window already open on another tab: an opener that asks for a
// tab brings it forward, the others leave the tab the user chose.
TEST_F(LesReglagesDuProgramme, reachesTheTabOfEachOpenerWithEveryPage)
{
    demarrer();
    ajouterPhoto(u"IMG_1.jpg"_s);
    ASSERT_FALSE(app().account().isSignedIn()) << "the test's account is signed out";

    const Ouvreur ouvreurs[] = {
        {"Édition → Réglages…",
            [](LesReglagesDuProgramme& t) { t.choisir(t.fenetre().menus().edition(), u"Réglages…"_s); }, caracteres},
        {"Ctrl+,", [](LesReglagesDuProgramme& t) { t.touche(Qt::Key_Comma, Qt::ControlModifier); }, caracteres},
        {"the bar's settings button, signed out",
            [](LesReglagesDuProgramme& t) { t.cliquer(t.contenu().travaux().barre().boutonDesReglages()); }, compte},
        {"the strip's « Se connecter »",
            [](LesReglagesDuProgramme& t) {
                auto* bandeau = t.contenu().panneauDeLaGrille().findChild<ManualModeBanner*>();
                ASSERT_NE(bandeau, nullptr);
                ASSERT_TRUE(bandeau->isVisible());
                ASSERT_EQ(bandeau->bouton()->text(), u"Se connecter"_s);
                t.cliquer(bandeau->bouton());
            },
            compte},
    };
    for (const Ouvreur& ouvreur : ouvreurs) {
        SCOPED_TRACE(ouvreur.nom);
        ouvrirSur(caracteres);
        ouvreur.ouvrir(*this);
        verifierLesPages(ouverts(), ouvreur.onglet);
        // Escape closes it, for the next opener.
        fermerLesReglages();
    }
}

// Signed in without credits: « Acheter des crédits » in the analysis and the translation sheets,
// opened from the Fichier menu over a photo chosen in the grid, brings the account's tab forward.
TEST_F(LesReglagesDuProgramme, reachesTheAccountTabFromTheBuyButtonOfTheSheets)
{
    demarrer();
    connecteAuStandIn(0);
    const auto photo = ajouterPhoto(u"IMG_1.jpg"_s, u"Phare"_s);
    selectionner({photo->identifier()});
    for (const QString& item : {u"Analyser…"_s, u"Traduire…"_s}) {
        SCOPED_TRACE(item.toStdString());
        ouvrirSur(caracteres);
        choisir(fenetre().menus().fichier(), item);
        acheterDansLaFeuille();
        verifierLesPages(ouverts(), compte);
        fermerLesReglages();
    }
}

// A tab asked for while the window is closed (the bar's settings button asks for the Interface tab
// while an update waits) is the one the window opens on.
TEST_F(LesReglagesDuProgramme, opensOnTheTabAskedForWhileItWasClosed)
{
    demarrer();
    AppSettings::shared().setOngletReglagesDemande(5);
    touche(Qt::Key_Comma, Qt::ControlModifier);
    verifierLesPages(ouverts(), 5);
    fermerLesReglages();
}

// The welcome of a new user, with the credits the service offers: « Créer mon compte » opens the
// account's tab.
TEST_F(LesReglagesDuProgramme, opensTheAccountTabFromTheWelcome)
{
    demarrerPourLaPremiereFois();
    // The account button stands in the notice of the credits the service offers.
    Offre offre;
    offre.welcomeCredits = 2;
    // As the service announces it: every metadata language (the account is the process's, and an
    // offer of none would leave later tests nothing to analyse in).
    offre.langues = toutesLesLangues();
    app().account().appliquerOffre(offre);
    FenetreDeBienvenue* bienvenue = fenetre().bienvenue().fenetre();
    ASSERT_NE(bienvenue, nullptr);
    ASSERT_TRUE(attendre([bienvenue] { return bienvenue->creerMonCompte()->isVisible(); }));
    cliquer(bienvenue->creerMonCompte());
    verifierLesPages(ouverts(), compte);
    EXPECT_FALSE(fenetre().bienvenue().visible()) << "the welcome made way for the settings";
    fermerLesReglages();
}

// The tutorial's steps over the settings window, reached with « Suivant » from its start, show
// each tab's page as the window holds it.
TEST_F(LesReglagesDuProgramme, showsEachTabsPageInTheTutorialsPreviews)
{
    CarteDEtape* carte = commencerLeTutoriel();
    ASSERT_NE(carte, nullptr);
    struct Etape {
        EtapeTutoriel etape;
        const char* page; // the class of the tab's page
    };
    const Etape etapes[] = {
        {EtapeTutoriel::reglagesCompte, "AccountSettings"},
        {EtapeTutoriel::reglagesAnalyse, "GenerationSettings"},
        {EtapeTutoriel::reglagesCategories, "CategorySettings"},
        {EtapeTutoriel::reglagesCaracteres, "CharacterSettings"},
        {EtapeTutoriel::reglagesInterface, "AppearanceSettings"},
    };
    for (const Etape& e : etapes) {
        SCOPED_TRACE(e.page);
        // « Suivant », step after step, until the step's card shows.
        for (int clics = 0; carte->etape() != e.etape; ++clics) {
            ASSERT_LT(clics, 25) << "the tutorial never came to the step";
            ASSERT_NE(carte->suivant(), nullptr);
            const EtapeTutoriel avant = carte->etape();
            cliquer(carte->suivant());
            ASSERT_TRUE(attendre([&] {
                CarteDEtape* montree = fenetre().tutoriel().carte();
                return montree != nullptr && montree->isVisible() && montree->etape() != avant;
            })) << "« Suivant » did not go on from step "
                << int(avant);
            carte = fenetre().tutoriel().carte();
        }
        ASSERT_NE(carte->apercu(), nullptr) << "the step shows no preview";
        QWidget* page = nullptr;
        ASSERT_TRUE(attendre([&] {
            page = carte->apercu()->contenu();
            return page != nullptr && page->isVisible();
        })) << "the step shows its preview";
        EXPECT_STREQ(page->metaObject()->className(), e.page);
        if (auto* interface = qobject_cast<AppearanceSettings*>(page)) {
            EXPECT_NE(interface->reglagesMisesAJour(), nullptr);
            EXPECT_NE(interface->desinstallation(), nullptr);
        }
    }
    cliquer(carte->quitter());
    EXPECT_TRUE(attendre([this] {
        return fenetre().tutoriel().carte() == nullptr || !fenetre().tutoriel().carte()->isVisible();
    })) << "the tutorial stays";
}

} // namespace
