// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/ReglagesDeTest.h"

#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Fenetres/OuvertureDesReglages.h"
#include "Views/Settings/CategorySettings.h"
#include "Views/Settings/OngletsDesReglages.h"
#include "Views/Settings/SettingsView.h"
#include "Views/support/Instantanes.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The settings window with an opener that records what it is asked to open.
class TheSettingsWindow : public DesReglagesDeTest {
protected:
    ~TheSettingsWindow() override { fenetreDesReglages() = nullptr; }

    SettingsView& fenetre()
    {
        if (!vue)
            vue = std::make_unique<SettingsView>(
                settings, compte, [this](const QString& identifiant) { ouvertures << identifiant; });
        return *vue;
    }
    // The window with an Interface page of its own, a label, counting in `faites` how many were made.
    void avecUnePageInterfaceComptee(int& faites)
    {
        vue = std::make_unique<SettingsView>(
            settings, compte, [](const QString&) {},
            [&faites] {
                ++faites;
                return new QLabel(u"interface"_s);
            });
    }
    // Lets the change feeds deliver.
    static void tourDeBoucle() { QCoreApplication::processEvents(); }
    // Lets the loop turn and wait for events, as the program's does, until `fini` holds (ten
    // seconds at most); whether it holds.
    static bool laBoucleTourneJusquA(const std::function<bool()>& fini)
    {
        QEventLoop boucle;
        QTimer battement;
        QObject::connect(&battement, &QTimer::timeout, &boucle, [&] {
            if (fini())
                boucle.quit();
        });
        battement.start(10);
        QTimer garde;
        garde.setSingleShot(true);
        QObject::connect(&garde, &QTimer::timeout, &boucle, &QEventLoop::quit);
        garde.start(10'000);
        if (!fini())
            boucle.exec();
        return fini();
    }

    QStringList titres() const
    {
        QStringList t;
        for (int i = 0; i < vue->onglets()->count(); ++i)
            t << vue->onglets()->tabText(i);
        return t;
    }

    QStringList ouvertures;
    std::unique_ptr<SettingsView> vue;
};

} // namespace

TEST_F(TheSettingsWindow, isTheSettingsWindowWithItsFiveTabsAndFixedSize)
{
    SettingsView& reglages = fenetre();
    EXPECT_EQ(u"settings"_s, reglages.objectName());
    EXPECT_EQ(u"Réglages"_s, reglages.windowTitle());
    EXPECT_EQ((QStringList{u"Compte"_s, u"Analyse"_s, u"Catégories"_s, u"Caractères"_s, u"Interface"_s}), titres());
    for (int i = 0; i < reglages.onglets()->count(); ++i)
        EXPECT_FALSE(reglages.onglets()->tabIcon(i).isNull()) << i;
    EXPECT_EQ(0, reglages.onglet());
    // 760 wide where the screen's area holds it (the tests' screen at twice the scale does not).
    const QRect zone = reglages.screen()->availableGeometry();
    EXPECT_EQ(
        QSize(std::min(760, zone.width()), std::min(hauteurDesReglages(), zone.height())), reglages.minimumSize());
    EXPECT_EQ(reglages.minimumSize(), reglages.maximumSize());
}

TEST_F(TheSettingsWindow, opensOnTheTabAskedBeforeItCameOnScreen)
{
    settings.setOngletReglagesDemande(2);
    SettingsView& reglages = fenetre();
    tourDeBoucle();
    EXPECT_EQ(0, reglages.onglet()) << "taken when the window comes on screen, not before";
    EXPECT_EQ(std::optional<qint64>(2), settings.ongletReglagesDemande());

    reglages.show();
    EXPECT_EQ(2, reglages.onglet());
    EXPECT_EQ(2, reglages.onglets()->currentIndex());
    EXPECT_EQ(std::nullopt, settings.ongletReglagesDemande());
    EXPECT_NE(nullptr, qobject_cast<CategorySettings*>(reglages.onglets()->currentWidget()));
}

TEST_F(TheSettingsWindow, takesEachRequestWhileOpenAndClearsItEvenForATagNoTabCarries)
{
    SettingsView& reglages = fenetre();
    reglages.show();
    const struct {
        const char* cas;
        qint64 demande;
        int onglet;
        int index;
    } cas[] = {
        {"Interface while on the account", 5, 5, 4},
        {"the tab already shown", 5, 5, 4},
        {"no tab carries 4", 4, 5, 4},
        {"nor 7", 7, 5, 4},
        {"Characters", 3, 3, 3},
        {"the account", 0, 0, 0},
    };
    for (const auto& c : cas) {
        settings.setOngletReglagesDemande(c.demande);
        tourDeBoucle();
        EXPECT_EQ(c.onglet, reglages.onglet()) << c.cas;
        EXPECT_EQ(c.index, reglages.onglets()->currentIndex()) << c.cas;
        EXPECT_EQ(std::nullopt, settings.ongletReglagesDemande()) << c.cas;
    }
}

TEST_F(TheSettingsWindow, keepsARequestMadeWhileClosedForItsNextOpening)
{
    SettingsView& reglages = fenetre();
    reglages.show();
    reglages.hide();
    settings.setOngletReglagesDemande(1);
    tourDeBoucle();
    EXPECT_EQ(std::optional<qint64>(1), settings.ongletReglagesDemande());
    reglages.show();
    EXPECT_EQ(1, reglages.onglet());
    EXPECT_EQ(std::nullopt, settings.ongletReglagesDemande());
}

TEST_F(TheSettingsWindow, buildsNewPagesInTheNewLanguageAndKeepsTheTab)
{
    SettingsView& reglages = fenetre();
    reglages.show();
    QTest::mouseClick(
        reglages.onglets()->tabBar(), Qt::LeftButton, {}, reglages.onglets()->tabBar()->tabRect(4).center());
    ASSERT_EQ(5, reglages.onglet());
    QList<QPointer<QWidget>> anciennes;
    for (const int tag : {0, 1, 2, 3, 5})
        anciennes << reglages.page(tag);

    settings.setLangueInterface(LangueInterface::anglais);
    tourDeBoucle();
    EXPECT_EQ(u"Settings"_s, reglages.windowTitle());
    EXPECT_EQ((QStringList{u"Account"_s, u"Analysis"_s, u"Categories"_s, u"Characters"_s, u"Interface"_s}), titres());
    EXPECT_EQ(5, reglages.onglet());
    EXPECT_EQ(4, reglages.onglets()->currentIndex());
    // The page shown is made again at once; the others one a turn, not all in the change's turn.
    EXPECT_TRUE(anciennes[4].isNull());
    EXPECT_EQ(anciennes[2], reglages.onglets()->widget(2)) << "a hidden page waits for a later turn";
    // A page still in French is made in English before its tab shows it.
    QTest::mouseClick(
        reglages.onglets()->tabBar(), Qt::LeftButton, {}, reglages.onglets()->tabBar()->tabRect(2).center());
    EXPECT_EQ(2, reglages.onglet());
    EXPECT_TRUE(anciennes[2].isNull());
    EXPECT_EQ(reglages.page(2), reglages.onglets()->currentWidget());
    ASSERT_TRUE(laBoucleTourneJusquA([&] {
        return std::all_of(anciennes.cbegin(), anciennes.cend(), [](const auto& page) { return page.isNull(); });
    })) << "every page is made again";
    EXPECT_EQ((QStringList{u"Account"_s, u"Analysis"_s, u"Categories"_s, u"Characters"_s, u"Interface"_s}), titres());
    EXPECT_EQ(2, reglages.onglets()->currentIndex());
    QTest::mouseClick(
        reglages.onglets()->tabBar(), Qt::LeftButton, {}, reglages.onglets()->tabBar()->tabRect(4).center());

    settings.setLangueInterface(LangueInterface::allemand);
    tourDeBoucle();
    EXPECT_EQ(u"Einstellungen"_s, reglages.windowTitle());
    EXPECT_EQ(4, reglages.onglets()->currentIndex());
}

// The Categories page made again off screen in a new language lets its former make go, rows and all,
// on later turns than the one that replaces it, rather than hold that turn for all its rows.
TEST_F(TheSettingsWindow, letsAFormerCategoriesPageGoOnLaterTurns)
{
    SettingsView& reglages = fenetre();
    reglages.show();
    const int index = indexDeLOnglet(2);
    ASSERT_NE(index, reglages.onglets()->currentIndex());
    const QPointer<CategorySettings> ancienne = qobject_cast<CategorySettings*>(reglages.page(2));
    ASSERT_NE(ancienne, nullptr);
    ASSERT_TRUE(laBoucleTourneJusquA([&] { return ancienne->lignesAFaire() == 0; }));
    // The passes of the loop, the one the page leaves the tabs in and the one it goes in.
    int passages = 0;
    std::optional<int> remplacee;
    std::optional<int> partie;
    const QObject suivi;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &suivi,
        [&passages] { ++passages; });
    QObject::connect(reglages.onglets()->findChild<QStackedWidget*>(), &QStackedWidget::widgetRemoved, &suivi,
        [&](int retire) {
            // The new page goes in before the former one.
            if (retire == index + 1 && !remplacee)
                remplacee = passages;
        });
    QObject::connect(ancienne, &QObject::destroyed, &suivi, [&] { partie = passages; });

    settings.setLangueInterface(LangueInterface::anglais);
    ASSERT_TRUE(laBoucleTourneJusquA([&] { return partie.has_value(); })) << "the former page never goes";
    ASSERT_TRUE(remplacee.has_value());
    EXPECT_GT(*partie, *remplacee) << "the former page went in the turn that replaced it";
    EXPECT_NE(qobject_cast<CategorySettings*>(reglages.onglets()->widget(index)), nullptr);
    EXPECT_EQ(reglages.onglets()->count(), int(ongletsDesReglages.size()));
}

TEST_F(TheSettingsWindow, hostsTheInterfacePageItIsGivenAndMakesItAgainInANewLanguage)
{
    int faites = 0;
    avecUnePageInterfaceComptee(faites);
    // The Interface tab is not the one shown: its page is made when it is asked for.
    const auto* page = qobject_cast<const QLabel*>(vue->page(5));
    ASSERT_NE(nullptr, page);
    ASSERT_EQ(1, faites);
    EXPECT_EQ(u"interface"_s, page->text());
    settings.setLangueInterface(LangueInterface::anglais);
    EXPECT_TRUE(laBoucleTourneJusquA([&faites] { return faites == 2; }));
    EXPECT_EQ(2, faites);
}

// Over a large library each page takes a while to make: the window makes the page it shows, and
// the others one a turn once it is painted, so that its opening holds the loop for one page only.
TEST_F(TheSettingsWindow, makesThePageItShowsAtOnceAndTheOthersOnLaterTurns)
{
    int faites = 0;
    avecUnePageInterfaceComptee(faites);
    const int interface = indexDeLOnglet(5);
    ASSERT_NE(vue->onglets()->currentIndex(), interface);
    EXPECT_EQ(0, faites) << "the Interface page, not shown, is made with the window";
    EXPECT_EQ(nullptr, qobject_cast<QLabel*>(vue->onglets()->widget(interface)));
    vue->show();
    ASSERT_TRUE(laBoucleTourneJusquA([&faites] { return faites == 1; })) << "the Interface page is never made";
    const auto* page = qobject_cast<const QLabel*>(vue->onglets()->widget(interface));
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(u"interface"_s, page->text());
    EXPECT_EQ(1, faites);
}

TEST_F(TheSettingsWindow, asksForTheMainWindowOnlyWhenNoWindowWithAToolBarIsOnScreen)
{
    SettingsView& reglages = fenetre();
    reglages.show();
    EXPECT_EQ(QStringList{u"principale"_s}, ouvertures);

    QMainWindow principale;
    principale.addToolBar(u"Barre"_s);
    principale.show();
    reglages.hide();
    reglages.show();
    EXPECT_EQ(QStringList{u"principale"_s}, ouvertures) << "the main window is on screen";

    principale.hide();
    reglages.hide();
    reglages.show();
    EXPECT_EQ((QStringList{u"principale"_s, u"principale"_s}), ouvertures);
}

TEST_F(TheSettingsWindow, recordsItsWindowOnceAndPlacesItOverItsParent)
{
    QWidget parent;
    parent.setGeometry(100, 100, 1000, 800);
    parent.show();
    parentDesReglages() = &parent;
    SettingsView& reglages = fenetre();
    reglages.show();
    EXPECT_EQ(&reglages, fenetreDesReglages().data());
    const QPoint place = reglages.frameGeometry().topLeft();
    EXPECT_EQ(positionDesReglages(
                  reglages.frameGeometry().size(), parent.frameGeometry(), parent.screen()->availableGeometry()),
        place);

    // Shown again: not placed a second time.
    reglages.hide();
    parent.move(300, 200);
    reglages.show();
    EXPECT_EQ(place, reglages.frameGeometry().topLeft());
    parentDesReglages() = nullptr;
}

TEST_F(TheSettingsWindow, isDrawnOnTheSurfaceColour)
{
    SettingsView& reglages = fenetre();
    for (const int tag : {1, 2, 3}) {
        settings.setOngletReglagesDemande(tag);
        reglages.show();
        tourDeBoucle();
        for (const Apparence apparence : {Apparence::claire, Apparence::sombre}) {
            const AvecApparence a(apparence);
            const QImage image = rendu(reglages);
            EXPECT_TRUE(memeCouleur(
                Palette::couleur(CouleurDePalette::surface, apparence), couleurA(image, 4, reglages.height() - 4)))
                << tag;
        }
        enregistrerInstantanes(reglages, u"SettingsView-"_s + QString::number(tag));
    }
}
