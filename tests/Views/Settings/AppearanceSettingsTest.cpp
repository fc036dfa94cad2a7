// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/AppearanceSettings.h"

#include "Library/Photos/ValeursParDefaut.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Sending/CoffreEnMemoire.h"
#include "Sending/ServeursDEnvoi.h"
#include "Service/PVAccount.h"
#include "Views/Kit/Base/PaletteDeLApplication.h"
#include "Views/Kit/Menus/MenuDeroulant.h"
#include "Views/Settings/FluxDeTest.h"
#include "Views/Settings/MisesAJour.h"
#include "Views/Settings/ReglagesMisesAJour.h"
#include "Views/Settings/SuiviDuTheme.h"
#include "Views/Settings/ThemeDuSysteme.h"
#include "Views/support/Instantanes.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Keychain/RangementEnMemoire.h"
#include "platform/Store/ModelContext.h"
#include "support/BibliothequeTemporaire.h"
#include "support/HorlogeFactice.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace {

// The Interface tab over a library of its own, with its own preferences, account, servers and
// updater (automatic checks off, on a clock that does not move).
class TheInterfaceTab : public ::testing::Test, public BibliothequeTemporaire {
protected:
    // The members, the updater included, are already built when this runs; the preference is
    // switched off before any test body turns the event loop.
    void SetUp() override
    {
        preferences.set(Actualiseur::cleVerificationsAutomatiques, false);
        // Read before a test changes the palette, so that TearDown has the starting appearance to
        // put back.
        apparenceDuBureau = apparenceDe(QApplication::palette());
    }
    // Language and application palette belong to the whole process: without this reset, a test
    // that picked English or the dark theme would change what the next one sees.
    void TearDown() override
    {
        definirLangueCourante(LangueInterface::francais);
        appliquerLApparence(apparenceDuBureau);
    }

    // Called from the initialiser of misesAJour, while the fixture is still being built. It may
    // use only what exists by then: the inherited dossier, and preferences and horloge, which are
    // declared before misesAJour.
    Actualiseur::Configuration configuration()
    {
        Actualiseur::Configuration c;
        // A loopback address keeps any request of the updater on this machine.
        c.flux = QUrl(QStringLiteral("https://127.0.0.1:1/flux.xml"));
        c.defaults = &preferences;
        c.horloge = &horloge;
        c.appImage = dossier.filePath(QStringLiteral("pas-d-appimage"));
        return c;
    }

    // Each call builds a new tab over the fixture's own objects, so a test can read through
    // settings what the tab stored. Held by a local of the test body, the tab is destroyed before
    // those objects.
    std::unique_ptr<AppearanceSettings> onglet()
    {
        return std::make_unique<AppearanceSettings>(settings, misesAJour,
            SectionDesinstallation::Entrees{.compte = compte,
                .trousseauDuJeton = trousseau,
                .contexte = contexte(),
                .serveurs = serveurs,
                .preferences = preferences,
                .emplacementDeLaBibliotheque = chemin});
    }

    // The photo goes into the context but is not saved here; a test that needs it stored calls
    // save() itself. An empty credit stands for a photo without one.
    std::shared_ptr<Photo> photo(const QString& credit)
    {
        auto p
            = std::make_shared<Photo>(QStringLiteral("a.jpg"), QStringLiteral("/photos/a.jpg"), QStringLiteral("jpg"));
        p->setCredit(credit);
        contexte().insert(p);
        return p;
    }

    // Light is just a starting value; SetUp replaces it with the appearance found.
    Apparence apparenceDuBureau = Apparence::claire;
    // The order of these members matters: racine gives preferences its path, settings is built on
    // preferences, and configuration() takes the addresses of preferences and horloge for
    // misesAJour. Destruction runs backwards, so the directory goes after the objects that use its
    // file.
    QTemporaryDir racine;
    UserDefaults preferences{racine.filePath(QStringLiteral("preferences.json"))};
    AppSettings settings{preferences, {QStringLiteral("fr_FR")}};
    HorlogeFactice horloge;
    MisesAJour misesAJour{configuration()};
    RangementEnMemoire trousseau;
    CoffreEnMemoire coffre;
    ServeursDEnvoi serveurs{preferences, coffre};
    PVAccount compte{preferences, trousseau, [] { return QUrl(QStringLiteral("https://127.0.0.1:1/")); }};
};

// Asks the tab for its groups at each call and keeps no pointer to them, since a change of
// language replaces the groups.
QStringList entetes(const AppearanceSettings& onglet)
{
    QStringList textes;
    for (GroupeDeReglages* groupe : onglet.groupes())
        textes << groupe->entete()->text();
    return textes;
}

// The same lists are read twice, before and after the language changes: the headings must be
// translated, while the names of the languages must stay as they were.
TEST_F(TheInterfaceTab, showsItsGroupsInOrderAndRebuildsThemInANewLanguage)
{
    auto vue = onglet();
    vue->resize(640, 1100);
    disposer(*vue);
    EXPECT_EQ(entetes(*vue),
        (QStringList{QStringLiteral("Interface"), QStringLiteral("Valeurs par défaut"), QStringLiteral("Mises à jour"),
            QStringLiteral("Désinstallation"), QStringLiteral("À propos")}));
    QStringList langues;
    for (const ChoixDeMenu& choix : vue->menuDeLangue()->choix())
        langues << choix.libelle;
    // Each language is written in its own tongue, which is why the same list is expected again
    // once the interface is in English.
    const QStringList nomsPropres{QStringLiteral("Français"), QStringLiteral("English"), QStringLiteral("Deutsch"),
        QStringLiteral("Español"), QStringLiteral("简体中文")};
    EXPECT_EQ(langues, nomsPropres);
    for (ChampValeurParDefaut* champ : vue->champs())
        EXPECT_EQ(champ->width(), ChampValeurParDefaut::largeur);
    enregistrerInstantanes(*vue, QStringLiteral("AppearanceSettings"));

    // Picking "English" in the menu.
    QMenu* menu = vue->menuDeLangue()->construireMenu();
    // Actions count from 0 in the order of the names above: 0 is "Français", 1 is "English".
    menu->actions().at(1)->trigger();
    EXPECT_EQ(settings.langueInterface(), LangueInterface::anglais);
    // The setting changes at once, but the headings may follow on a later turn of the loop, hence
    // the wait. value(1) gives an empty string when the list is too short, where at(1) would be
    // out of range in the middle of a rebuild.
    ASSERT_TRUE(attendre([&] { return entetes(*vue).value(1) == u"Default values"; }));
    EXPECT_EQ(entetes(*vue),
        (QStringList{QStringLiteral("Interface"), QStringLiteral("Default values"), QStringLiteral("Updates"),
            QStringLiteral("Uninstall"), QStringLiteral("About")}));
    langues.clear();
    for (const ChoixDeMenu& choix : vue->menuDeLangue()->choix())
        langues << choix.libelle;
    EXPECT_EQ(langues, nomsPropres);
    EXPECT_EQ(vue->themes().at(2)->text(), u"Dark");
    enregistrerInstantanes(*vue, QStringLiteral("AppearanceSettings-anglais"));
}

// The notice is what spreads a default to the photos. The test counts notices to tell typing,
// which stores the setting silently, from leaving the field or pressing Return, which post.
TEST_F(TheInterfaceTab, postsTheDefaultValuesOnFocusLossAndFillsOnlyEmptyCredits)
{
    const auto sansCredit = photo({});
    const auto avecCredit = photo(QStringLiteral("Studio"));
    contexte().save();
    int postes = 0;
    // Context object of the connection: the centre outlives the test, and the connection ends with
    // this object, before postes, which the lambda refers to, goes away.
    QObject recepteur;
    // Sender and receiver live in the same thread, so the lambda runs inside the emission. That is
    // why the counts and credits below are checked without waiting.
    QObject::connect(&ValeursParDefautChangees::centre(), &ValeursParDefautChangees::recue, &recepteur, [&] {
        ++postes;
        appliquerLesValeursParDefautATout(contexte(), &settings);
    });
    auto vue = onglet();
    vue->resize(640, 900);
    vue->show();
    // A field has the keyboard focus only in an active window; without the activation, hasFocus()
    // would be false and the focus loss could not be tested.
    QApplication::setActiveWindow(vue.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(vue.get()));
    ChampValeurParDefaut* credit = vue->champs().at(1);
    credit->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(credit->hasFocus());
    QTest::keyClicks(credit, QStringLiteral("Agence"));
    // The setting already holds the typed text while the notice has not gone out: the photos are
    // untouched until the field is left.
    EXPECT_EQ(settings.defaultCredit(), u"Agence");
    EXPECT_EQ(postes, 0);
    // Clicking into the next field.
    vue->champs().at(2)->setFocus(Qt::MouseFocusReason);
    // One notice for the whole word, not one for each of its six letters. The photo without a
    // credit takes "Agence"; the one signed "Studio" keeps its own.
    EXPECT_EQ(postes, 1);
    EXPECT_EQ(sansCredit->credit(), u"Agence");
    EXPECT_EQ(avecCredit->credit(), u"Studio");
    // Another tab: the fields leave the screen with nothing new since the notice, which posts nothing.
    vue->hide();
    EXPECT_EQ(postes, 1);
    EXPECT_EQ(avecCredit->credit(), u"Studio");
    // Clearing a default and pressing Return posts; empty defaults fill nothing.
    vue->show();
    credit->setFocus(Qt::MouseFocusReason);
    // With the whole text selected, a single Backspace empties the field.
    credit->selectAll();
    QTest::keyClick(credit, Qt::Key_Backspace);
    // Counted again just before Return, so that the next check measures that key alone, whatever
    // the showing and the focus changes did.
    const int avant = postes;
    QTest::keyClick(credit, Qt::Key_Return);
    EXPECT_EQ(postes, avant + 1);
    EXPECT_EQ(settings.defaultCredit(), u"");
    // The credit filled earlier stays: emptying the default does not take it back from the photo.
    EXPECT_EQ(sansCredit->credit(), u"Agence");
}

// The tab deleted while the keyboard is in a field just typed in (its window closed): the change
// goes out once, and the fields, deleted after the tab, post nothing more.
TEST_F(TheInterfaceTab, postsATypedChangeOnceWhenDeletedWithTheFocusInTheField)
{
    int postes = 0;
    QObject recepteur;
    // This receiver merely counts. Declared before the tab, it is still connected while the tab is
    // destroyed.
    QObject::connect(&ValeursParDefautChangees::centre(), &ValeursParDefautChangees::recue, &recepteur,
        [&postes] { ++postes; });
    auto vue = onglet();
    vue->resize(640, 900);
    vue->show();
    QApplication::setActiveWindow(vue.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(vue.get()));
    ChampValeurParDefaut* source = vue->champs().at(2);
    source->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(source->hasFocus());
    QTest::keyClicks(source, QStringLiteral("Archives"));
    EXPECT_EQ(postes, 0);
    // The field still has the focus here, so the pending change has no focus move to send it; the
    // destruction itself must post it, once, before reset() returns.
    vue.reset();
    EXPECT_EQ(postes, 1);
    EXPECT_EQ(settings.defaultSource(), u"Archives");
}

TEST_F(TheInterfaceTab, darkensBothWindowsWithTheDarkThemeWhateverTheDesktopShows)
{
    // Starting from light makes the turn to dark visible even on a desktop that is dark.
    appliquerLApparence(Apparence::claire);
    // No connection was opened under this name, so Qt gives a disconnected one and no desktop
    // setting can arrive during the test.
    ThemeDuSysteme systeme(QDBusConnection(QStringLiteral("aucun bus")));
    // Built after systeme, which it follows, and therefore destroyed before it.
    SuiviDuTheme suivi(settings, systeme);
    auto vue = onglet();
    // A bare top-level widget plays the main window: it is told nothing directly and must darken
    // through the application's palette.
    QWidget principale;
    principale.show();
    vue->show();
    // The themes are in the order automatic (0), light (1), dark (2).
    vue->themes().at(2)->click();
    EXPECT_EQ(settings.appearance(), u"dark");
    ASSERT_TRUE(attendre([&] { return apparenceDe(&principale) == Apparence::sombre; }));
    EXPECT_EQ(apparenceDe(vue.get()), Apparence::sombre);
    // Light, then dark once more, checks both directions and leaves the windows dark, so that the
    // return to automatic below has something to change.
    vue->themes().at(1)->click();
    ASSERT_TRUE(attendre([&] { return apparenceDe(&principale) == Apparence::claire; }));
    vue->themes().at(2)->click();
    ASSERT_TRUE(attendre([&] { return apparenceDe(vue.get()) == Apparence::sombre; }));
    // "Automatique (système)" follows the desktop again.
    vue->themes().at(0)->click();
    EXPECT_EQ(settings.appearance(), u"system");
    EXPECT_TRUE(attendre([&] { return apparenceDe(&principale) == Apparence::claire; }));
}

// A session bus of its own with a stand-in of the desktop portal's settings (python3-dbusmock),
// whose colour scheme the test changes.
class PortailDeTest {
public:
    // Starts the pieces in the order they depend on each other: template file, bus, mock on that
    // bus, then a connection to it. Any early return leaves pret false, which the test asserts
    // before it uses the rest.
    PortailDeTest()
    {
        modele.setFileTemplate(dossier.filePath(QStringLiteral("portail_XXXXXX.py")));
        if (!modele.open())
            return;
        // Read answers with the stored scheme, 0 at first (no preference). Changer stores a new
        // one and emits SettingChanged at each call, even for the value already held.
        modele.write(R"(import dbus
BUS_NAME = 'org.freedesktop.portal.Desktop'
MAIN_OBJ = '/org/freedesktop/portal/desktop'
MAIN_IFACE = 'org.freedesktop.portal.Settings'
SYSTEM_BUS = False
def load(mock, parameters):
    mock.schema = dbus.UInt32(0)
    mock.AddMethods(MAIN_IFACE, [
        ('Read', 'ss', 'v', 'ret = dbus.UInt32(self.schema, variant_level=1)'),
        ('Changer', 'u', '', 'self.schema = args[0]; self.EmitSignal("org.freedesktop.portal.Settings", "SettingChanged", "ssv", ["org.freedesktop.appearance", "color-scheme", dbus.UInt32(args[0], variant_level=1)])'),
    ])
)");
        // The Python process reads the file by its name while it is still open here; unflushed
        // text would be missing for it.
        modele.flush();
        // With --nofork the daemon stays the child of this QProcess, so terminate() reaches it;
        // --print-address=1 sends its address to standard output, where it is read below.
        bus.start(QStringLiteral("dbus-daemon"),
            {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!bus.waitForStarted(60000) || !attendre([&] { return bus.canReadLine(); }))
            return;
        adresse = QString::fromUtf8(bus.readLine()).trimmed();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Set for the mock's process only: the session bus of the test program stays what it was.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), adresse);
        mock.setProcessEnvironment(env);
        mock.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"), modele.fileName()});
        connexion = QDBusConnection::connectToBus(adresse, QStringLiteral("portail-de-test"));
        // A started process has not yet taken its name on the bus; calls made before that would
        // fail, so the wait goes on until the name is registered.
        pret = mock.waitForStarted(60000) && attendre([&] {
            return connexion.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.portal.Desktop"));
        });
    }
    // The connection is closed first, then the mock is stopped before the bus it talks on. Each
    // process has up to 5 seconds to end.
    ~PortailDeTest()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("portail-de-test"));
        for (QProcess* p : {&mock, &bus}) {
            p->terminate();
            p->waitForFinished(5000);
        }
    }
    // The call blocks until the mock has answered, but the signal it emits is handled by the event
    // loop, so callers must still wait for its effect. The argument is a uint to match the "u"
    // signature of Changer.
    void changer(uint schema)
    {
        QDBusMessage appel = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
            QStringLiteral("/org/freedesktop/portal/desktop"), QStringLiteral("org.freedesktop.portal.Settings"),
            QStringLiteral("Changer"));
        appel << schema;
        const QDBusMessage reponse = connexion.call(appel);
        EXPECT_EQ(reponse.type(), QDBusMessage::ReplyMessage) << reponse.errorMessage().toStdString();
    }

    QTemporaryDir dossier;
    QTemporaryFile modele;
    QProcess bus;
    QProcess mock;
    QString adresse;
    // QDBusConnection has no default constructor; this unopened name holds the place until the
    // constructor connects.
    QDBusConnection connexion{QStringLiteral("pas encore")};
    bool pret = false;
};

TEST_F(TheInterfaceTab, followsTheDesktopPortalsColourSchemeOnTheAutomaticTheme)
{
    PortailDeTest portail;
    ASSERT_TRUE(portail.pret) << portail.mock.readAllStandardError().toStdString();
    appliquerLApparence(Apparence::claire);
    ThemeDuSysteme systeme(portail.connexion);
    ASSERT_TRUE(attendre([&] { return systeme.aRepondu(); }));
    // Scheme 0 expresses no preference: the answer has come, yet it names neither light nor dark.
    EXPECT_EQ(systeme.apparence(), std::nullopt);
    SuiviDuTheme suivi(settings, systeme);
    QWidget fenetre;
    fenetre.show();
    EXPECT_EQ(apparenceDe(&fenetre), Apparence::claire);
    // In the portal's values 1 asks for dark and 2 for light.
    portail.changer(1);
    ASSERT_TRUE(attendre([&] { return apparenceDe(&fenetre) == Apparence::sombre; }));
    portail.changer(2);
    ASSERT_TRUE(attendre([&] { return apparenceDe(&fenetre) == Apparence::claire; }));
    // A theme chosen in the settings wins over the portal.
    settings.setAppearance(QStringLiteral("dark"));
    ASSERT_TRUE(attendre([&] { return apparenceDe(&fenetre) == Apparence::sombre; }));
    // The scheme is 2 already, but Changer emits anyway, so a fresh request for light does reach
    // the program while dark is chosen.
    portail.changer(2);
    // Nothing is expected to change, so there is no condition to wait on; the delay leaves the
    // signal time to arrive and be ignored.
    QTest::qWait(100);
    EXPECT_EQ(apparenceDe(&fenetre), Apparence::sombre);
}

} // namespace
