// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/FenetreDeLApplication.h"

#include "Library/Annulations/FileDesLots.h"
#include "Library/Photos/Bibliotheque.h"
#include "Library/Photos/ValeursParDefaut.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Sending/TestDeConnexion.h"
#include "Service/JetonDeSession.h"
#include "Service/PVAccount.h"
#include "Views/Bienvenue/PresenterBienvenue.h"
#include "Views/Kit/Base/TexteSecable.h"
#include "Views/Kit/Fenetres/OuvertureDesReglages.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/RootView.h"
#include "Views/MainWindow/FenetreDuProgrammeDeTest.h"
#include "Views/MainWindow/SansCorveesDeDemarrage.h"
#include "Views/Scenes/BarreDesMenus.h"
#include "Views/Settings/AppearanceSettings.h"
#include "Views/Settings/MisesAJour.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Sheets/Export/BrouillonDeServeur.h"
#include "Views/Sheets/Export/EcritureSheet.h"
#include "Views/Sheets/Export/FicheServeur.h"
#include "Views/Sheets/Export/ServeursSheet.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Keychain/RangementEnMemoire.h"
#include "support/EcranDeTest.h"
#include "platform/Store/ModelContext.h"
#include "support/BibliothequeTemporaire.h"

#include "Views/support/Instantanes.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

bool attendreQue(const std::function<bool()>& condition)
{
    for (int ecoule = 0; !condition() && ecoule < 20000; ecoule += 10)
        QTest::qWait(10);
    return condition();
}

// The program's main window as it opens it (FenetreDuProgrammeDeTest), the interface in French, an
// account signed in with no credit (so that the grid's strip and the column's balance show), over
// one photo, shown and active.
class LeProgramme : public ::testing::Test, public FenetreDuProgrammeDeTest {
protected:
    void SetUp() override
    {
        AppSettings::shared().setLangueInterface(LangueInterface::francais);
        saveSessionToken(u"jeton"_s, trousseau);
        // One photo, whose file is not on disk: the grid shows, with its strips.
        auto photo = std::make_shared<Photo>(u"IMG_1.JPG"_s, u"/photos/IMG_1.JPG"_s, u"jpg"_s);
        photo->setStatusRaw(u"pret"_s);
        contexte().insert(photo);
        contexte().save();
        construire();
        ASSERT_NE(fenetre, nullptr);
        fenetre->show();
        fenetre->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre.get()));
    }

    void TearDown() override
    {
        fermerLesReglages();
        defaire();
        AppSettings::shared().setOngletReglagesDemande(std::nullopt);
    }

    static SettingsView* reglages() { return qobject_cast<SettingsView*>(fenetreDesReglages().data()); }

    static void fermerLesReglages()
    {
        if (QWidget* ouverte = fenetreDesReglages())
            ouverte->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Waits for the settings window to be on screen and the active window (the keys go to it).
    static SettingsView* attendreLesReglages()
    {
        if (!attendreQue([] { return reglages() != nullptr && reglages()->isVisible(); }))
            return nullptr;
        reglages()->activateWindow();
        if (!QTest::qWaitForWindowActive(reglages()))
            return nullptr;
        return reglages();
    }

    QAction* actionQuitter() const
    {
        for (QAction* action : fenetre->menus().fichier()->actions())
            if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_Q))
                return action;
        return nullptr;
    }

};

// The keys of the settings window, sent as the user types them, with the focus on the window or
// in one of its fields.
TEST_F(LeProgramme, closesTheSettingsWindowOnEscapeAndCtrlWAndQuitsOnCtrlQ)
{
    struct Touche {
        const char* nom;
        Qt::Key touche;
        Qt::KeyboardModifiers modificateurs;
        bool dansUnChamp;
    };
    const Touche fermetures[] = {
        {"Escape", Qt::Key_Escape, Qt::NoModifier, false},
        {"Escape in a default value field", Qt::Key_Escape, Qt::NoModifier, true},
        {"Ctrl+W", Qt::Key_W, Qt::ControlModifier, false},
        {"Ctrl+W in a default value field", Qt::Key_W, Qt::ControlModifier, true},
    };
    for (const Touche& t : fermetures) {
        SCOPED_TRACE(t.nom);
        fermerLesReglages();
        AppSettings::shared().setOngletReglagesDemande(5);
        fenetre->menus().reglages()->trigger();
        SettingsView* vue = attendreLesReglages();
        ASSERT_NE(vue, nullptr);
        if (t.touche == Qt::Key_Escape && !t.dansUnChamp)
            enregistrerInstantanes(*vue, u"ReglagesDuProgramme-Interface"_s);
        QWidget* cible = vue;
        if (t.dansUnChamp) {
            auto* interface = qobject_cast<AppearanceSettings*>(vue->page(5));
            ASSERT_NE(interface, nullptr);
            cible = interface->champs().value(1);
            cible->setFocus();
            ASSERT_TRUE(attendreQue([cible] { return cible->hasFocus(); }));
        }
        QPointer<QWidget> suivie = vue;
        QTest::keyClick(cible, t.touche, t.modificateurs);
        EXPECT_TRUE(attendreQue([&suivie] { return suivie == nullptr || !suivie->isVisible(); }))
            << "the settings window closes";
    }

    // Ctrl+Q from the settings window is the program's Quit.
    fermerLesReglages();
    fenetre->menus().reglages()->trigger();
    SettingsView* vue = attendreLesReglages();
    ASSERT_NE(vue, nullptr);
    QAction* quitter = actionQuitter();
    ASSERT_NE(quitter, nullptr);
    QSignalSpy quitte(quitter, &QAction::triggered);
    QTest::keyClick(vue, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quitte.count(), 1) << "Ctrl+Q in the settings window quits";
    EXPECT_TRUE(vue->isVisible());
}

// Leaving the settings window or its Interface tab fills the photos' empty credits again only when
// a default text was changed there: with 100,000 photos each fill holds the main window a while.
TEST_F(LeProgramme, fillsTheDefaultValuesAgainOnlyWhenOneWasChangedInTheSettingsWindow)
{
    enum class Sortie { escape, autreOnglet };
    struct Cas {
        const char* nom;
        Sortie sortie;
        bool dansLeChamp;
        QString frappe; // typed in the Credit field, Backspace as '\b'
        int notices;
        QString creditDeLaPhoto;
    };
    const Cas cas[] = {
        {"Escape, nothing typed", Sortie::escape, false, {}, 0, {}},
        {"Escape in the Credit field, nothing typed", Sortie::escape, true, {}, 0, {}},
        {"Escape after typing the same text back", Sortie::escape, true, u"x\b"_s, 0, {}},
        {"another tab, nothing typed", Sortie::autreOnglet, true, {}, 0, {}},
        {"another tab after typing the same text back", Sortie::autreOnglet, true, u"xy\b\b"_s, 0, {}},
        {"Escape after typing", Sortie::escape, true, u" Nord"_s, 1, u"Agence Nord"_s},
        {"another tab after typing", Sortie::autreOnglet, true, u"\b\b\b\b\b\bStudio"_s, 1, u"Studio"_s},
    };
    const auto photos = contexte().fetch<Photo>();
    ASSERT_EQ(photos.size(), 1);
    const std::shared_ptr<Photo> photo = photos.front();
    int notices = 0;
    QObject recepteur;
    QObject::connect(&ValeursParDefautChangees::centre(), &ValeursParDefautChangees::recue, &recepteur,
        [&notices] { ++notices; });
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        fermerLesReglages();
        AppSettings::shared().setDefaultCredit(u"Agence"_s);
        photo->setCredit({});
        contexte().save();
        notices = 0;
        AppSettings::shared().setOngletReglagesDemande(5);
        fenetre->menus().reglages()->trigger();
        SettingsView* vue = attendreLesReglages();
        ASSERT_NE(vue, nullptr);
        auto* interface = qobject_cast<AppearanceSettings*>(vue->page(5));
        ASSERT_NE(interface, nullptr);
        ChampValeurParDefaut* credit = interface->champs().value(1);
        ASSERT_NE(credit, nullptr);
        QWidget* cible = vue;
        if (c.dansLeChamp) {
            QTest::mouseClick(credit, Qt::LeftButton);
            ASSERT_TRUE(attendreQue([credit] { return credit->hasFocus(); }));
            credit->end(false);
            cible = credit;
        }
        for (const QChar lettre : c.frappe) {
            if (lettre == u'\b')
                QTest::keyClick(credit, Qt::Key_Backspace);
            else
                QTest::keyClicks(credit, QString(lettre));
        }
        if (c.sortie == Sortie::escape) {
            QPointer<QWidget> suivie = vue;
            QTest::keyClick(cible, Qt::Key_Escape);
            ASSERT_TRUE(attendreQue([&suivie] { return suivie == nullptr || !suivie->isVisible(); }));
        } else {
            QTabBar* barre = vue->onglets()->tabBar();
            const int autre = vue->onglets()->indexOf(interface) == 0 ? 1 : 0;
            QTest::mouseClick(barre, Qt::LeftButton, {}, barre->tabRect(autre).center());
            ASSERT_EQ(vue->onglets()->currentIndex(), autre);
        }
        // The fill is a batch work, a slice at a time.
        EXPECT_TRUE(attendreQue([] { return FileDesLots::estVide(); }));
        EXPECT_EQ(notices, c.notices);
        EXPECT_EQ(photo->credit(), c.creditDeLaPhoto);
    }
    fermerLesReglages();
    AppSettings::shared().setDefaultCredit({});
}

// The sheets the main window shows close on Escape and on Ctrl+W, and Ctrl+Q reaches the program
// from them, though they block the main window and its menus.
TEST_F(LeProgramme, closesItsSheetsOnEscapeAndCtrlWAndQuitsFromThemOnCtrlQ)
{
    RootView& etat = fenetre->contenu().etat();
    struct Feuille {
        const char* nom;
        std::function<void()> montrer;
        std::function<bool()> montree;
    };
    const Feuille feuilles[] = {
        {"the help form", [&etat] { etat.setShowAide(true); }, [&etat] { return etat.showAide(); }},
        {"the analysis sheet", [&etat] { etat.setShowAnalysisSheet(true); },
            [&etat] { return etat.showAnalysisSheet(); }},
    };
    const std::pair<Qt::Key, Qt::KeyboardModifiers> touches[]
        = {{Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_W, Qt::ControlModifier}};
    for (const Feuille& f : feuilles) {
        for (const auto& [touche, modificateurs] : touches) {
            SCOPED_TRACE(
                testing::Message() << f.nom << " " << QKeySequence(touche | modificateurs).toString().toStdString());
            f.montrer();
            QDialog* dialogue = nullptr;
            ASSERT_TRUE(attendreQue([&] {
                dialogue = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                return dialogue != nullptr && dialogue->isVisible();
            }));
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialogue));
            QTest::keyClick(dialogue, touche, modificateurs);
            EXPECT_TRUE(attendreQue([&f] { return !f.montree(); })) << "the sheet closes";
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    etat.setShowAide(true);
    QDialog* dialogue = nullptr;
    ASSERT_TRUE(attendreQue([&] {
        dialogue = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        return dialogue != nullptr && dialogue->isVisible();
    }));
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialogue));
    QShortcut* quitter = nullptr;
    for (QShortcut* raccourci : dialogue->findChildren<QShortcut*>())
        if (raccourci->key() == QKeySequence(Qt::CTRL | Qt::Key_Q))
            quitter = raccourci;
    ASSERT_NE(quitter, nullptr);
    QSignalSpy quitte(quitter, &QShortcut::activated);
    QTest::keyClick(dialogue, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quitte.count(), 1) << "Ctrl+Q in a sheet quits";
    etat.setShowAide(false);
}

// The windows on a screen of a given size. Each case runs in a new process of this program, on an
// offscreen screen of that size (the size of a screen is fixed when the platform starts).
class SurUnEcran : public LeProgramme {
protected:
    static bool dansLEnfant() { return dansLEnfantDeLEcran("PICTAVO_PETIT_ECRAN"); }

    // False in this process: the case ran in the child, on a screen of `ecran` pixels at `echelle`.
    static bool surLEcran(QSize ecran, int echelle) { return surUnEcranDeTest("PICTAVO_PETIT_ECRAN", ecran, echelle); }

    void SetUp() override
    {
        if (dansLEnfant())
            LeProgramme::SetUp();
    }
    void TearDown() override
    {
        if (dansLEnfant())
            LeProgramme::TearDown();
    }

    // The window's frame lies inside the available area of the screen.
    static testing::AssertionResult dansLaZone(const QWidget& fenetre)
    {
        const QRect zone = fenetre.screen()->availableGeometry();
        const QRect cadre = fenetre.frameGeometry();
        if (cadre.width() <= zone.width() && cadre.height() <= zone.height())
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "frame " << cadre.width() << "×" << cadre.height() << " on an area of "
                                           << zone.width() << "×" << zone.height();
    }
};

TEST_F(SurUnEcran, keepsTheMainWindowAtLeast1100By700WhereTheScreenHoldsIt)
{
    if (!surLEcran({2560, 1440}, 1))
        return;
    ASSERT_EQ(fenetre->screen()->availableGeometry().size(), QSize(2560, 1440)) << "the screen of the test";
    fenetre->resize(400, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(fenetre->minimumSize(), QSize(1100, 700));
    EXPECT_GE(fenetre->width(), 1100);
    EXPECT_GE(fenetre->height(), 700);
    auto* defilement = fenetre->findChild<QScrollArea*>(u"defilementDuContenu"_s);
    ASSERT_NE(defilement, nullptr);
    EXPECT_FALSE(defilement->horizontalScrollBar()->isVisible());
}

// A 1600 × 1000 screen at twice the scale (800 × 500 points), as a laptop shows it.
TEST_F(SurUnEcran, keepsEveryWindowInsideASmallScreenWhereTheMainWindowsColumnsNarrowToFit)
{
    if (!surLEcran({1600, 1000}, 2))
        return;
    const QRect zone = fenetre->screen()->availableGeometry();
    ASSERT_EQ(zone.size(), QSize(800, 500)) << "the screen of the test";

    // The main window: its least size is the area (less its frame), not 1100 × 700.
    EXPECT_LE(fenetre->minimumWidth(), zone.width());
    EXPECT_LE(fenetre->minimumHeight(), zone.height());
    EXPECT_TRUE(dansLaZone(*fenetre));
    auto* defilement = fenetre->findChild<QScrollArea*>(u"defilementDuContenu"_s);
    ASSERT_NE(defilement, nullptr);
    EXPECT_EQ(defilement->widget(), &fenetre->contenu());
    fenetre->resize(1, 1);
    QCoreApplication::processEvents();
    // The columns narrow to the screen rather than hide the inspector behind a scroll bar; the
    // content scrolls only below their least widths.
    EXPECT_FALSE(defilement->horizontalScrollBar()->isVisible()) << "the content scrolls sideways";
    EXPECT_LE(fenetre->contenu().minimumWidth(), defilement->viewport()->width());
    enregistrerInstantanes(*fenetre, u"FenetreDeLApplication-petitEcran"_s);

    // The settings window: 760 points wide and 540 high do not fit.
    fenetre->menus().reglages()->trigger();
    SettingsView* vue = attendreLesReglages();
    ASSERT_NE(vue, nullptr);
    EXPECT_LE(vue->width(), zone.width());
    EXPECT_TRUE(dansLaZone(*vue));
    enregistrerInstantanes(*vue, u"SettingsView-petitEcran"_s);
    fermerLesReglages();

    // The sheets of the main window.
    RootView& etat = fenetre->contenu().etat();
    struct Feuille {
        const char* nom;
        std::function<void(bool)> montrer;
    };
    const Feuille feuilles[] = {
        {"the analysis sheet", [&etat](bool oui) { etat.setShowAnalysisSheet(oui); }},
        {"the export sheet", [&etat](bool oui) { etat.setShowExport(oui); }},
    };
    for (const Feuille& f : feuilles) {
        SCOPED_TRACE(f.nom);
        f.montrer(true);
        QDialog* dialogue = nullptr;
        ASSERT_TRUE(attendreQue([&] {
            dialogue = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            return dialogue != nullptr && dialogue->isVisible();
        }));
        EXPECT_TRUE(dansLaZone(*dialogue));
        enregistrerInstantanes(*dialogue, QString::fromUtf8(dialogue->metaObject()->className()) + u"-petitEcran"_s);
        f.montrer(false);
        ASSERT_TRUE(attendreQue([] { return QApplication::activeModalWidget() == nullptr; }));
    }

    // The server form of the export sheet, after a connection test that brought long words (a
    // fingerprint, an address in a server's message): its fields stay in sight inside the sheet.
    etat.setShowExport(true);
    EcritureSheet* ecriture = nullptr;
    ASSERT_TRUE(attendreQue([&] {
        ecriture = qobject_cast<EcritureSheet*>(QApplication::activeModalWidget());
        return ecriture != nullptr && ecriture->isVisible();
    }));
    ecriture->montrerLesServeurs();
    ServeursSheet* serveurs = ecriture->serveursSheet();
    ASSERT_NE(serveurs, nullptr);
    serveurs->ajouter();
    FicheServeur* fiche = serveurs->fiche();
    ASSERT_NE(fiche, nullptr);
    const QString empreinte = u"SHA256:3jG3oVYAnUjQsmsSvNlm5p0N+Kip8EzRx7QEYxOJsn0"_s;
    const TestDeConnexion::Bilan bilans[] = {
        {{}, std::nullopt, empreinte, true},
        {{u"Connexion établie."_s},
            u"Connexion impossible : sftp://un-serveur-au-nom-tres-long.exemple.org:2222/un/dossier/distant/tres/"
            u"profond/ne-repond-pas"_s,
            empreinte, false},
    };
    for (const TestDeConnexion::Bilan& bilan : bilans) {
        SCOPED_TRACE(bilan.erreur.value_or(u"a key to accept"_s).toStdString());
        if (bilan.erreur) {
            // After the acceptance: the key is the record's, shown in its own row.
            BrouillonDeServeur brouillon = *serveurs->editeur().brouillonChoisi();
            brouillon.serveur.empreinteDeLHote = empreinte;
            fiche->setBrouillon(brouillon);
        }
        fiche->setTest(bilan);
        // The layouts settle through posted requests, one level at a time.
        for (int tour = 0; tour < 4; ++tour) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        EXPECT_TRUE(dansLaZone(*ecriture));
        // What the sheet shows of the form: the viewport of the scroll area it lies in.
        QRect vue = ecriture->rect();
        for (QWidget* w = fiche->parentWidget(); w != nullptr && w != ecriture; w = w->parentWidget())
            if (auto* defilement = qobject_cast<QScrollArea*>(w)) {
                vue = QRect(defilement->viewport()->mapTo(ecriture, QPoint()), defilement->viewport()->size());
                EXPECT_EQ(defilement->horizontalScrollBar()->maximum(), 0) << "the form grew sideways";
                break;
            }
        for (const QString& cle : {u"nom"_s, u"adresse"_s, u"port"_s, u"utilisateur"_s, u"lignesDuTest"_s}) {
            QWidget* champ = fiche->champ(cle);
            ASSERT_NE(champ, nullptr) << cle.toStdString();
            EXPECT_TRUE(champ->isVisible()) << cle.toStdString();
            const QRect place(champ->mapTo(ecriture, QPoint()), champ->size());
            EXPECT_TRUE(place.left() >= vue.left() && place.right() <= vue.right())
                << cle.toStdString() << " runs out of sight sideways";
        }
        if (bilan.erreur) {
            // The saved key shows whole: it wraps in its row rather than running under the button.
            auto* cle = qobject_cast<TexteSecable*>(fiche->champ(u"empreinte"_s));
            ASSERT_NE(cle, nullptr);
            EXPECT_EQ(cle->texte(), empreinte);
            EXPECT_GE(cle->height(), cle->heightForWidth(cle->width()));
            EXPECT_GT(cle->heightForWidth(cle->width()), QFontMetrics(cle->font()).height()) << "on two lines";
        }
        enregistrerInstantanes(
            *ecriture, bilan.erreur ? u"FicheServeur-petitEcran-erreur"_s : u"FicheServeur-petitEcran-empreinte"_s);
    }
    etat.setShowExport(false);
    ASSERT_TRUE(attendreQue([] { return QApplication::activeModalWidget() == nullptr; }));
}

} // namespace
