// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/FenetreDeLApplication.h"
#include "Views/Kit/Bandeaux/AnalysisProgressBar.h"
#include "Views/Kit/Champs/ChampDeRecherche.h"
#include "Views/MainWindow/Barre/BarreDeLaFenetre.h"
#include "Views/MainWindow/Barre/TravauxDeLaFenetre.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"
#include "Views/MainWindow/SansCorveesDeDemarrage.h"

#include "Views/Browsing/PhotosDeLaListe.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Reglages/AppSettings.h"
#include "Runs/AnalysisCoordinator.h"
#include "Runs/TraductionCoordinator.h"
#include "Views/Bienvenue/FenetreDeBienvenue.h"
#include "Views/Bienvenue/PresenterBienvenue.h"
#include "Views/MainWindow/PublicationDesActions.h"
#include "Views/MainWindow/RootView.h"
#include "Views/Scenes/BarreDesMenus.h"
#include "Views/Settings/BoutonMisesAJour.h"
#include "Views/Settings/MisesAJour.h"
#include "platform/Defaults/UserDefaults.h"
#include "support/AffichageQt.h"
#include "support/HorlogeFactice.h"

#include "Views/support/EntourageDeFenetre.h"
#include "Views/support/Instantanes.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;

namespace {

using Selection = CommandesDeLaSelection::Commande;
using Travail = CommandesDuTravail::Commande;

// The program's main window over the six photos of PhotosDeLaListe, its own defaults and a fake
// clock. The content's records are published here from the window's state, as the window does:
// the selection's count and files, export possible while the visible list is not empty.
struct LaFenetre : PhotosDeLaListe, EntourageDeFenetre {
    // Gives MisesAJour a path for its appImage setting. SetUp names a file in this directory but
    // does not create it.
    QTemporaryDir dossier;
    std::unique_ptr<MisesAJour> misesAJour;
    // Time moves here only when a test calls avancer(). MisesAJour receives the clock's address
    // and the window's environment receives the clock too, so TearDown resets both objects while
    // it still exists.
    HorlogeFactice horloge;
    std::unique_ptr<FenetreDeLApplication> fenetre;
    // The identifiers the window asked to open, in order. The callback given to the window only
    // records them, and the list keeps growing through a test.
    QStringList ouvertes;
    // Read when the fixture is constructed, before SetUp switches to French, so that TearDown can
    // put back the language that was current before the test.
    LangueInterface langueAvant = langueCourante();

    void SetUp() override
    {
        PhotosDeLaListe::SetUp();
        preparerLEntourage();
        // Set before the window is built, so that the welcome counts as already seen. The last
        // test sets it back to false and builds a second window.
        defauts->set(PresenterBienvenue::cleBienvenueVue, true);
        // The tests compare menu titles with their French text, so the language is fixed before
        // the window exists.
        reglages->setLangueInterface(LangueInterface::francais);
        Actualiseur::Configuration c;
        // The host is the loopback interface, so a request for the feed stays on this machine.
        c.flux = QUrl(u"https://127.0.0.1:1/flux.xml"_s);
        c.defaults = defauts.get();
        c.horloge = &horloge;
        c.appImage = dossier.filePath(u"pas-d-appimage"_s);
        misesAJour = std::make_unique<MisesAJour>(c);
        fenetre = std::make_unique<FenetreDeLApplication>(
            environnementDeLaFenetre(*bibliotheque, contexte(), horloge, std::nullopt,
                [this](const QString& identifiant) { ouvertes << identifiant; }),
            *misesAJour);
        // The window is the connection's context object, so the connection goes with it and the
        // lambda cannot run once the window is destroyed. Every later change of state republishes
        // the records, which is how a test's setSelection() reaches the menus.
        QObject::connect(&etat(), &RootView::change, fenetre.get(), [this] { publier(); });
        // The connection above only catches later changes, so the first records are published by
        // hand.
        publier();
        sansCorveesDeDemarrage(fenetre->contenu());
        fenetre->resize(1400, 860);
        fenetre->show();
        fenetre->activateWindow();
        // Menu shortcuts answer only in the active window. A failure here is fatal, so the test's
        // body does not run and its key presses are not misjudged.
        ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre.get()));
        tourner();
    }

    void TearDown() override
    {
        // The window goes first because it was built from the updates object, the library and the
        // clock. The updates object follows, then the base fixture.
        fenetre.reset();
        misesAJour.reset();
        PhotosDeLaListe::TearDown();
        definirLangueCourante(langueAvant);
    }

    // Goes through `fenetre` at each call, so it gives the new window's state after a test has
    // replaced the window. It must not be called while `fenetre` is null.
    RootView& etat() const { return fenetre->contenu().etat(); }
    BarreDesMenus& menus() const { return fenetre->menus(); }

    // Builds both records from the state as it is now. A missing file still counts in `nombre` but
    // adds nothing to `fichiers`: with C alone selected, `nombre` is 1 and `fichiers` is empty.
    void publier()
    {
        RootView& e = etat();
        e.memo().nouveauPassage();
        const auto entrees = e.entrees();
        const auto selectionnees = e.memo().selectionAffichee(entrees);
        ActionsSurLaSelection s;
        s.nombre = selectionnees.size();
        for (const auto& p : selectionnees) {
            if (!p->fileIsMissing())
                s.fichiers << QUrl::fromLocalFile(p->filePath());
        }
        // Capturing `e` by reference reaches the RootView itself, not the local name, so the
        // action stays usable after publier() returns, for as long as the window's content lives.
        s.toutDeselectionner = [&e] { e.setSelection({}); };
        ActionsDuTravail t;
        t.exportPossible = !e.memo().listeAffichee(entrees).photos.isEmpty();
        // `exportPossible` is a snapshot taken at publication. The action works the visible list
        // out again when it runs, and opens the sheet only if a photo is visible at that moment.
        t.exporter = [&e] {
            e.memo().nouveauPassage();
            if (!e.memo().listeAffichee(e.entrees()).photos.isEmpty())
                e.setShowExport(true);
        };
        t.tri = e.tri();
        t.croissant = e.triCroissant();
        fenetre->publication().publier(std::move(s), std::move(t));
    }

    // Sends the key to the window itself and not to a menu, so a menu item can react only through
    // its shortcut.
    void taper(int touche, Qt::KeyboardModifiers modificateurs)
    {
        QTest::keyClick(fenetre.get(), Qt::Key(touche), modificateurs);
        tourner();
    }
};

} // namespace

TEST_F(LaFenetre, estUneFenetrePictavoDAuMoins1100Sur700AvecSonContenuEtSesMenus)
{
    EXPECT_EQ(fenetre->windowTitle(), u"Pictavo"_s);
    EXPECT_EQ(fenetre->objectName(), u"principale"_s);
    auto* defilement = qobject_cast<QScrollArea*>(fenetre->centralWidget());
    ASSERT_NE(defilement, nullptr) << "the content scrolls on a screen smaller than it";
    EXPECT_EQ(defilement->widget(), &fenetre->contenu());
    // At least 1100 × 700 where the screen's area holds it (the sizes on a small screen are tested
    // in ReglagesDuProgrammeTest).
    const QRect zone = fenetre->screen()->availableGeometry();
    // Asks for less than the minimum size, so the window has to hold its own limit.
    fenetre->resize(400, 300);
    tourner();
    // The 50 points leave room on a small screen. An area 1920 wide requires 1100, and one 800
    // wide requires min(1100, 750), that is 750.
    EXPECT_GE(fenetre->width(), std::min(1100, zone.width() - 50));
    EXPECT_GE(fenetre->height(), std::min(700, zone.height() - 50));
    QStringList titres;
    for (auto* action : menus().actions())
        titres << action->text();
    // The ampersands mark the keyboard mnemonics, so this checks the access letters as well as the
    // titles and their order.
    EXPECT_EQ(titres, (QStringList{u"&Fichier"_s, u"É&dition"_s, u"&Affichage"_s, u"&Bibliothèque"_s, u"Aid&e"_s}));
    // last() needs a list that is not empty, hence a fatal check first.
    ASSERT_FALSE(menus().edition()->actions().isEmpty());
    EXPECT_EQ(menus().edition()->actions().last(), menus().reglages()) << "Réglages… ends the Edit menu";
    EXPECT_EQ(menus().reglages()->text(), u"Réglages…"_s);
    // value(0) gives null for an empty menu, so the comparison fails instead of reading past the
    // end.
    EXPECT_EQ(menus().aide()->actions().value(0), static_cast<QAction*>(menus().misesAJour()));

    // A toolbar takes its place at the top, above the content.
    auto* barre = new QToolBar;
    barre->addAction(u"Importer"_s);
    fenetre->ajouterBarreDOutils(barre);
    tourner();
    EXPECT_TRUE(barre->isVisible());
    // Both in the window's coordinates (the content lies in its scroll area).
    EXPECT_LE(barre->geometry().bottom(), fenetre->contenu().mapTo(fenetre.get(), QPoint(0, 0)).y());
    enregistrerInstantanes(*fenetre, u"FenetreDeLApplication"_s);
}

TEST_F(LaFenetre, ctrlMajEExporteQuandLaListeVisibleNEstPasVideMenusFermes)
{
    // No photo visible: the item is disabled and the key does nothing.
    etat().setDebouncedSearch(u"aucune photo ne porte ce texte"_s);
    // The new search text makes the state emit `change`, and publier() then publishes
    // `exportPossible` as false.
    tourner();
    EXPECT_FALSE(menus().action(Travail::exporter)->isEnabled());
    taper(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(etat().showExport());

    // Photos visible: the same key, menus shut, opens the export sheet.
    etat().setDebouncedSearch({});
    tourner();
    EXPECT_TRUE(menus().action(Travail::exporter)->isEnabled());
    // The Edit menu has not been opened, so the key has to work without a menu on screen.
    EXPECT_FALSE(menus().edition()->isVisible());
    taper(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(etat().showExport());
}

TEST_F(LaFenetre, ctrlVirguleOuvreLesReglagesQuoiQueLaFenetrePublie)
{
    taper(Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(ouvertes, QStringList{u"settings"_s});

    // Without records (no main window at hand) the item stays enabled.
    fenetre->publication().retirer();
    EXPECT_TRUE(menus().reglages()->isEnabled());
    EXPECT_TRUE(menus().retirerLesExportees()->isEnabled());
    EXPECT_TRUE(menus().viderLaBibliotheque()->isEnabled());
    EXPECT_FALSE(menus().action(Travail::importer)->isEnabled());
    EXPECT_FALSE(menus().action(Selection::retirer)->isEnabled());
    // trigger() does nothing on a disabled action, so the second entry in `ouvertes` also proves
    // that the item still works.
    menus().reglages()->trigger();
    EXPECT_EQ(ouvertes, (QStringList{u"settings"_s, u"settings"_s}));
}

TEST_F(LaFenetre, lesActionsSuiventLaSelectionPublieeEtOuvrirAvecSesFichiers)
{
    // Nothing is selected yet, so SetUp published a count of 0 and no files.
    EXPECT_FALSE(menus().action(Selection::toutDeselectionner)->isEnabled());
    EXPECT_FALSE(menus().action(Selection::ouvrirAvec)->isEnabled());
    EXPECT_FALSE(menus().preparerOuvrirAvec()->isEnabled());

    // C's file is missing: counted, but no file to show or open.
    etat().setSelection({ids[u"C"_s]});
    tourner();
    EXPECT_TRUE(menus().action(Selection::toutDeselectionner)->isEnabled());
    EXPECT_TRUE(menus().action(Selection::effacer)->isEnabled());
    EXPECT_FALSE(menus().action(Selection::afficherDansLeGestionnaire)->isEnabled());
    EXPECT_FALSE(menus().action(Selection::renommer)->isEnabled());
    EXPECT_FALSE(menus().action(Selection::ouvrirAvec)->isEnabled());
    EXPECT_FALSE(menus().preparerOuvrirAvec()->isEnabled());

    etat().setSelection({ids[u"A"_s], ids[u"C"_s], ids[u"E"_s]});
    tourner();
    // The label takes the count of selected photos, C included, although C adds no file to open.
    EXPECT_EQ(menus().action(Selection::renommer)->text(), u"Renommer ces 3 photos…"_s);
    EXPECT_TRUE(menus().action(Selection::ouvrirAvec)->isEnabled());
    QMenu* ouvrirAvec = menus().preparerOuvrirAvec();
    EXPECT_TRUE(ouvrirAvec->isEnabled());
    EXPECT_EQ(ouvrirAvec->title(), u"Ouvrir avec"_s);
    ASSERT_FALSE(ouvrirAvec->actions().isEmpty());
    EXPECT_EQ(ouvrirAvec->actions().last()->text(), u"Autre…"_s) << "the browsing's own menu for the files";

    // Ctrl+Alt+A with the menus shut deselects.
    taper(Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
    // The shortcut runs the published `toutDeselectionner`, which empties the selection. The
    // state's change then republishes a count of 0, and the rename label loses its number.
    EXPECT_TRUE(etat().selection().isEmpty());
    EXPECT_EQ(menus().action(Selection::renommer)->text(), u"Renommer…"_s);
}

TEST_F(LaFenetre, lesElementsStandardsDEditionAgissentSurLeChampQuiALeFocus)
{
    // A field of the window (here in a toolbar) has the keyboard focus.
    auto* barre = new QToolBar;
    auto* champ = new QLineEdit(u"Rouge-gorge"_s);
    barre->addWidget(champ);
    fenetre->ajouterBarreDOutils(barre);
    champ->setFocus();
    tourner();
    ASSERT_EQ(QApplication::focusWidget(), champ);
    // Finds an Edit item by its title followed by a tab, because the text shows the key after the
    // tab while the action itself has no shortcut. Returns null when no title matches.
    const auto standard = [this](const QString& titre) -> QAction* {
        for (auto* action : menus().edition()->actions()) {
            if (action->text().startsWith(titre + u'\t'))
                return action;
        }
        return nullptr;
    };
    ASSERT_NE(standard(u"Tout sélectionner"_s), nullptr);
    EXPECT_TRUE(standard(u"Tout sélectionner"_s)->shortcut().isEmpty()) << "the focused widget keeps its own keys";
    standard(u"Tout sélectionner"_s)->trigger();
    EXPECT_EQ(champ->selectedText(), u"Rouge-gorge"_s);
    // The order matters: cutting takes the whole text because the step before selected it, and it
    // fills the clipboard from which the next step pastes.
    standard(u"Couper"_s)->trigger();
    EXPECT_TRUE(champ->text().isEmpty());
    standard(u"Coller"_s)->trigger();
    EXPECT_EQ(champ->text(), u"Rouge-gorge"_s);
}

TEST_F(LaFenetre, leMenuBibliothequePosteSesDeuxDemandes)
{
    menus().retirerLesExportees()->trigger();
    tourner();
    // The menu only posts a request in the state. Of the six photos, C alone is proposed here, and
    // the fatal check on the size makes front() valid.
    ASSERT_EQ(etat().pendingRemoval().size(), 1);
    EXPECT_EQ(etat().pendingRemoval().front()->identifier(), ids[u"C"_s]);
    // Emptied so that the six photos found below can come only from the second request.
    etat().setPendingRemoval({});
    menus().viderLaBibliotheque()->trigger();
    tourner();
    EXPECT_EQ(etat().pendingRemoval().size(), 6);
}

TEST_F(LaFenetre, unChangementDeLangueVideLaSelectionEtGardeLAnalyseEnCours)
{
    // Holding both coordinators keeps them alive, so the comparisons after the language change
    // prove that the same objects are still in use.
    const std::shared_ptr<AnalysisCoordinator> analyse = etat().analysis();
    const std::shared_ptr<TraductionCoordinator> traduction = etat().traduction();
    etat().setSelection({ids[u"A"_s], ids[u"B"_s]});
    etat().setPendingRename({photo(u"A"_s)});
    // An analysis runs behind its open sheet; the translation sheet is open with nothing running.
    analyse->setIsRunning(true);
    etat().setShowAnalysisSheet(true);
    etat().setShowTraduction(true);
    etat().setBanner(RootView::Banner{QUuid::createUuid(), u"Analyse terminée"_s, {}, false});
    tourner();

    reglages->setLangueInterface(LangueInterface::anglais);
    tourner();

    EXPECT_TRUE(etat().selection().isEmpty());
    EXPECT_TRUE(etat().pendingRename().isEmpty());
    EXPECT_FALSE(etat().showTraduction());
    EXPECT_TRUE(etat().showAnalysisSheet()) << "the sheet of the running analysis stays";
    EXPECT_EQ(etat().analysis(), analyse);
    EXPECT_EQ(etat().traduction(), traduction);
    EXPECT_TRUE(analyse->isRunning());
    EXPECT_TRUE(etat().banner().has_value()) << "no banner is lost";
    // The window is retranslated in place; its title is the product's name. The items of the
    // menus, shut, follow on a later turn.
    EXPECT_EQ(menus().actions().value(0)->text(), u"&File"_s);
    // Waits in real time, not on the fake clock: up to 400 turns of about 5 ms, so around two
    // seconds, ending as soon as the text changes. If it never does, the expectations below report
    // it.
    for (int i = 0; i < 400 && menus().reglages()->text() != u"Settings…"_s; ++i) {
        QEventLoop boucle;
        QTimer::singleShot(5, &boucle, &QEventLoop::quit);
        boucle.exec();
    }
    EXPECT_EQ(menus().action(Travail::exporter)->text(), u"Export…"_s);
    EXPECT_EQ(menus().reglages()->text(), u"Settings…"_s);
    EXPECT_EQ(menus().misesAJour()->langue(), LangueInterface::anglais);
    EXPECT_EQ(menus().aide()->actions().value(0), static_cast<QAction*>(menus().misesAJour()));
    EXPECT_EQ(fenetre->windowTitle(), u"Pictavo"_s);
    // The bar's search field and the strip of the running analysis speak English too.
    EXPECT_EQ(fenetre->contenu().travaux().barre().champ()->placeholderText(),
        traduireEn(LangueInterface::anglais, u"Rechercher une photo"_s));
    EXPECT_EQ(fenetre->contenu().panneauDeLaGrille().barreDAnalyse()->arreter()->text(),
        traduireEn(LangueInterface::anglais, u"Arrêter"_s));
    enregistrerInstantanes(*fenetre, u"FenetreDeLApplication-anglais"_s);
    // Ends the simulated run before TearDown destroys the window.
    analyse->setIsRunning(false);
}

TEST_F(LaFenetre, presenteLaBienvenueApresSaPremiereApparitionEtLaGardeOuverteAuChangementDeLangue)
{
    // The first window was built with the welcome marked as seen, so it is destroyed before the
    // mark changes and a new one is built on the same updates object.
    fenetre.reset();
    defauts->set(PresenterBienvenue::cleBienvenueVue, false);
    // publier() is not connected to this window and no records are published for it. The test
    // reads only the welcome and a menu title.
    fenetre = std::make_unique<FenetreDeLApplication>(
        environnementDeLaFenetre(*bibliotheque, contexte(), horloge, std::nullopt,
            [this](const QString& identifiant) { ouvertes << identifiant; }),
        *misesAJour);
    sansCorveesDeDemarrage(fenetre->contenu());
    fenetre->show();
    tourner();
    // Showing the window is not enough: the welcome waits for its delay on the fake clock, which
    // has not moved yet.
    EXPECT_FALSE(fenetre->bienvenue().visible());
    horloge.avancer(PresenterBienvenue::delai);
    tourner();
    ASSERT_TRUE(fenetre->bienvenue().visible());
    // Kept to compare after the language change: the same pointer shows that the welcome stayed
    // open and was not built again.
    QWidget* bienvenue = fenetre->bienvenue().fenetre();
    EXPECT_EQ(bienvenue->parentWidget(), fenetre.get());

    reglages->setLangueInterface(LangueInterface::anglais);
    tourner();
    EXPECT_TRUE(fenetre->bienvenue().visible());
    EXPECT_EQ(static_cast<QWidget*>(fenetre->bienvenue().fenetre()), bienvenue);
    EXPECT_EQ(menus().actions().value(0)->text(), u"&File"_s);
}
