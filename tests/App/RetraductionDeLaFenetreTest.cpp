// SPDX-License-Identifier: GPL-3.0-or-later
#include "FenetreDuProgramme.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Reglages/AppSettings.h"
#include "Views/Kit/Barres/BoutonDeBarre.h"
#include "Views/Kit/Fenetres/OuvertureDesReglages.h"
#include "Views/Kit/Menus/MenuDeroulant.h"
#include "Views/MainWindow/Barre/BarreDeLaFenetre.h"
#include "Views/MainWindow/FenetreDeLApplication.h"
#include "Views/Scenes/BarreDesMenus.h"
#include "Views/Settings/AppearanceSettings.h"
#include "Views/Settings/BoutonMisesAJour.h"
#include "Views/Settings/Compte/AccountSettings.h"
#include "Views/Settings/Compte/CarteDuSolde.h"
#include "Views/Settings/OngletsDesReglages.h"
#include "Views/Settings/SettingsView.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QStyleOptionToolBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Counts the changes of language a widget is told of.
struct CompteurDeChangements : QObject {
    int changements = 0;
    bool eventFilter(QObject*, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::LanguageChange)
            ++changements;
        return false;
    }
};

struct LaRetraduction : FenetreDuProgramme {
    // The program started, its settings window opened on the Interface page; once the test is over
    // that window closes and the language is French again.
    // `avant` runs once the program has started.
    AppearanceSettings* demarrerSurLInterface(const std::function<void()>& avant = {})
    {
        demarrer();
        if (avant)
            avant();
        surLInterface = true;
        return ouvrirLInterface();
    }
    void TearDown() override
    {
        if (surLInterface) {
            if (fenetreDesReglages())
                fenetreDesReglages()->close();
            app().settings().setLangueInterface(LangueInterface::francais);
        }
        FenetreDuProgramme::TearDown();
    }
    bool surLInterface = false;

    // The settings window opened by its shortcut on the Interface page, shown.
    AppearanceSettings* ouvrirLInterface()
    {
        app().settings().setOngletReglagesDemande(5);
        touche(Qt::Key_Comma, Qt::ControlModifier);
        if (!attendre([] { return fenetreDesReglages() && fenetreDesReglages()->isActiveWindow(); }))
            return nullptr;
        auto* page = qobject_cast<AppearanceSettings*>(qobject_cast<SettingsView*>(fenetreDesReglages())->page(5));
        return page != nullptr && attendre([page] { return page->isVisible(); }) ? page : nullptr;
    }
    // The language after the current one in the Interface page's list, chosen there by the keyboard.
    void choisirLaLangueSuivante(AppearanceSettings& page)
    {
        page.menuDeLangue()->setFocus(Qt::TabFocusReason);
        touche(Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(attendre([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }));
        touche(Qt::Key_Down);
        touche(Qt::Key_Return);
    }
};

// What the program does after a language is chosen, in its order: the settings window's tabs
// painted in the new language, the main window's views (its bar) told of the change.
struct SuiteDuChangement : QObject {
    QStringList suite;
    QString titreAttendu;
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::LanguageChange && qobject_cast<BarreDeLaFenetre*>(objet) != nullptr)
            suite << u"fenetre"_s;
        else if (evenement->type() == QEvent::Paint && fenetreDesReglages() != nullptr) {
            const QTabWidget* onglets = qobject_cast<SettingsView*>(fenetreDesReglages())->onglets();
            if (onglets != nullptr && objet == onglets->tabBar() && onglets->tabText(0) == titreAttendu)
                suite << u"reglages"_s;
        }
        return false;
    }
};

// The application's style, counting the backgrounds of tool bars it draws.
struct StyleQuiCompteLesFonds : QProxyStyle {
    int fonds = 0;
    StyleQuiCompteLesFonds() : QProxyStyle(QApplication::style()->name()) {}
    void drawControl(
        ControlElement element, const QStyleOption* option, QPainter* peintre, const QWidget* widget) const override
    {
        if (element == CE_ToolBar)
            ++const_cast<StyleQuiCompteLesFonds*>(this)->fonds;
        QProxyStyle::drawControl(element, option, peintre, widget);
    }
};

} // namespace

// Qt's own texts follow the interface language too; the window's views are made again once for
// each language the user picks, not once more when Qt's texts change.
TEST_F(LaRetraduction, refaitLesVuesDeLaFenetreUneFoisParLangueChoisie)
{
    demarrer();
    auto* barre = fenetre().findChild<BarreDeLaFenetre*>();
    ASSERT_NE(barre, nullptr);
    CompteurDeChangements compteur;
    barre->installEventFilter(&compteur);
    for (const LangueInterface langue :
        {LangueInterface::anglais, LangueInterface::allemand, LangueInterface::francais}) {
        SCOPED_TRACE(rawValue(langue).toStdString());
        compteur.changements = 0;
        app().settings().setLangueInterface(langue);
        EXPECT_TRUE(attendre(
            [&] { return fenetre().menus().fichier()->menuAction()->text() == traduireEn(langue, u"&Fichier"_s); }));
        tourner();
        EXPECT_EQ(1, compteur.changements);
    }
}

// A change of language, chosen with the settings window in front, repaints the bar with its
// buttons' new titles over the same background, laid down as the style drew it once: drawn afresh,
// the background's lines go through the painter's helper threads, which the paint of the whole
// window then waits for.
TEST_F(LaRetraduction, repeintLaBarreSurLeFondQueLeStyleADessineUneFois)
{
    demarrer();
    const auto remettre = qScopeGuard([&] { app().settings().setLangueInterface(LangueInterface::francais); });
    auto* barre = fenetre().findChild<BarreDeLaFenetre*>();
    ASSERT_NE(barre, nullptr);
    StyleQuiCompteLesFonds style;
    barre->setStyle(&style);
    const auto rendre = qScopeGuard([barre] { barre->setStyle(nullptr); });
    // Where the background shows: the bar's first column, left of its parts.
    QStyleOptionToolBar option;
    option.initFrom(barre);
    option.toolBarArea = Qt::TopToolBarArea;
    option.positionOfLine = QStyleOptionToolBar::OnlyOne;
    option.positionWithinLine = QStyleOptionToolBar::OnlyOne;
    option.state |= QStyle::State_Horizontal;
    QImage attendu(barre->size(), QImage::Format_ARGB32_Premultiplied);
    attendu.fill(Qt::transparent);
    {
        QPainter peintre(&attendu);
        style.drawControl(QStyle::CE_ToolBar, &option, &peintre, barre);
    }
    const auto premiereColonne = [](const QImage& image) {
        QList<QRgb> couleurs;
        for (int y = 0; y < image.height(); ++y)
            couleurs << image.pixel(0, y);
        return couleurs;
    };
    ASSERT_EQ(premiereColonne(barre->grab().toImage()), premiereColonne(attendu));
    // The language is chosen with the settings window in front.
    touche(Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(attendre([] { return fenetreDesReglages() && fenetreDesReglages()->isActiveWindow(); }));
    const auto fermer = qScopeGuard([] {
        if (fenetreDesReglages())
            fenetreDesReglages()->close();
    });
    style.fonds = 0;
    for (const LangueInterface langue : {LangueInterface::anglais, LangueInterface::francais}) {
        SCOPED_TRACE(rawValue(langue).toStdString());
        app().settings().setLangueInterface(langue);
        ASSERT_TRUE(attendre(
            [&] { return barre->bouton(BoutonDeTravail::importer)->text() == traduireEn(langue, u"Importer"_s); }));
        const QImage peinte = barre->grab().toImage();
        EXPECT_EQ(premiereColonne(peinte), premiereColonne(attendu));
    }
    EXPECT_EQ(style.fonds, 0) << "the background was drawn again for the same size and palette";
}

// The bar's buttons are retitled where they stand: the keyboard stays on the button it was on,
// which is named and measured in the new language, and Tab goes on from it through the bar.
TEST_F(LaRetraduction, garderLeClavierSurLeBoutonDeLaBarreNommeDansLaNouvelleLangue)
{
    demarrer();
    const auto remettre = qScopeGuard([&] { app().settings().setLangueInterface(LangueInterface::francais); });
    auto* barre = fenetre().findChild<BarreDeLaFenetre*>();
    ASSERT_NE(barre, nullptr);
    const QPointer<BoutonDeBarre> importer = barre->bouton(BoutonDeTravail::importer);
    importer->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(attendre([&] { return fenetre().focusWidget() == importer; }));
    for (const LangueInterface langue :
        {LangueInterface::allemand, LangueInterface::chinois, LangueInterface::francais}) {
        SCOPED_TRACE(rawValue(langue).toStdString());
        app().settings().setLangueInterface(langue);
        ASSERT_TRUE(attendre(
            [&] { return fenetre().menus().fichier()->menuAction()->text() == traduireEn(langue, u"&Fichier"_s); }));
        tourner();
        ASSERT_TRUE(importer) << "the button was made again";
        EXPECT_EQ(importer->accessibleName(), traduireEn(langue, u"Importer"_s));
        EXPECT_EQ(fenetre().focusWidget(), importer.data()) << "the keyboard left the button";
        EXPECT_EQ(barre->bouton(BoutonDeTravail::importer), importer.data());
        const QString titre = traduireEn(langue, u"Importer"_s);
        EXPECT_EQ(importer->text(), titre);
        EXPECT_DOUBLE_EQ(importer->largeurTexte(),
            std::ceil(QFontMetricsF(importer->titreDeroulant()->font()).horizontalAdvance(titre)) + 14);
    }
    touche(Qt::Key_Tab);
    EXPECT_TRUE(barre->isAncestorOf(fenetre().focusWidget())) << "Tab left the bar";
    EXPECT_NE(fenetre().focusWidget(), importer.data());
}

namespace {

// What the page says, a line per control in the order they were made: each label's text, each
// button's title and accessible name.
std::string textesDeLaPage(const QWidget* page)
{
    QStringList textes;
    for (const QWidget* w : page->findChildren<QWidget*>()) {
        if (const auto* libelle = qobject_cast<const QLabel*>(w))
            textes << libelle->text();
        else if (const auto* bouton = qobject_cast<const QAbstractButton*>(w))
            textes << bouton->text() + u" | "_s + bouton->accessibleName();
    }
    return textes.join(u'\n').toStdString();
}

} // namespace

// The Interface page a language is chosen in is retitled in place: the keyboard stays on the list
// it chose with, and the page says what a page made in that language says.
TEST_F(LaRetraduction, retitreLaPageInterfaceCommeUnePageFaiteDansLaNouvelleLangue)
{
    demarrer();
    const auto remettre = qScopeGuard([&] { app().settings().setLangueInterface(LangueInterface::francais); });
    const QPointer<AppearanceSettings> page = ouvrirLInterface();
    ASSERT_NE(page, nullptr);
    choisirLaLangueSuivante(*page);
    ASSERT_TRUE(attendre([&] { return app().settings().langueInterface() == LangueInterface::anglais; }));
    tourner();
    ASSERT_TRUE(page) << "the page was made again";
    EXPECT_EQ(QApplication::focusWidget(), page->menuDeLangue());
    const std::string retitree = textesDeLaPage(page);
    EXPECT_NE(retitree.find("\nTheme\n"), std::string::npos) << retitree;

    fenetreDesReglages()->close();
    ASSERT_TRUE(attendre([] { return fenetreDesReglages() == nullptr || !fenetreDesReglages()->isVisible(); }));
    revenirALaFenetre();
    const AppearanceSettings* neuve = ouvrirLInterface();
    ASSERT_NE(neuve, nullptr);
    EXPECT_EQ(textesDeLaPage(neuve), retitree);
    fenetreDesReglages()->close();
}

// A language chosen in the settings window shows there first: the main window's views are told of it
// on a later pass, once the settings window has painted it, so that the two windows are not
// retranslated and painted in one long pass; they are told once, and show it.
TEST_F(LaRetraduction, peintLesReglagesDansLaLangueChoisieAvantDeRetraduireLaFenetre)
{
    demarrer();
    const auto remettre = qScopeGuard([&] { app().settings().setLangueInterface(LangueInterface::francais); });
    AppearanceSettings* page = ouvrirLInterface();
    ASSERT_NE(page, nullptr);
    const auto fermer = qScopeGuard([] {
        if (fenetreDesReglages())
            fenetreDesReglages()->close();
    });
    SuiteDuChangement suite;
    suite.titreAttendu = traduireEn(LangueInterface::anglais, u"Compte"_s);
    qApp->installEventFilter(&suite);
    const auto retirer = qScopeGuard([&] { qApp->removeEventFilter(&suite); });
    choisirLaLangueSuivante(*page);
    ASSERT_TRUE(attendre([&] { return app().settings().langueInterface() == LangueInterface::anglais; }));
    EXPECT_TRUE(attendre([&] {
        return fenetre().menus().fichier()->menuAction()->text() == traduireEn(LangueInterface::anglais, u"&Fichier"_s);
    }));
    EXPECT_EQ(fenetre().findChild<BarreDeLaFenetre*>()->bouton(BoutonDeTravail::importer)->text(),
        traduireEn(LangueInterface::anglais, u"Importer"_s));
    tourner();
    ASSERT_FALSE(suite.suite.isEmpty());
    EXPECT_EQ(suite.suite.constFirst().toStdString(), "reglages") << suite.suite.join(u", "_s).toStdString();
    EXPECT_EQ(suite.suite.count(u"fenetre"_s), 1) << suite.suite.join(u", "_s).toStdString();
}

// The main window tells its views of a language chosen in the settings window on one pass and paints
// them on a later one: as its bar is told, the window holds its paint back, and paints it after.
TEST_F(LaRetraduction, peintLaFenetreRetraduiteAuPassageSuivant)
{
    AppearanceSettings* page = demarrerSurLInterface();
    ASSERT_NE(page, nullptr);
    auto* barre = fenetre().findChild<BarreDeLaFenetre*>();
    ASSERT_NE(barre, nullptr);
    // Whether the bar could be painted in the pass it is told of the change in, and was after.
    struct PeintureALaRetraduction : QObject {
        std::optional<bool> peinturePossible;
        bool peinteApres = false;
        bool eventFilter(QObject* objet, QEvent* evenement) override
        {
            if (evenement->type() == QEvent::LanguageChange && !peinturePossible)
                peinturePossible = static_cast<QWidget*>(objet)->updatesEnabled();
            else if (evenement->type() == QEvent::Paint && peinturePossible)
                peinteApres = true;
            return false;
        }
    } suivi;
    barre->installEventFilter(&suivi);
    choisirLaLangueSuivante(*page);
    ASSERT_TRUE(attendre([&] { return suivi.peinturePossible.has_value(); })) << "the bar was never told";
    EXPECT_FALSE(*suivi.peinturePossible) << "told of the change and painted on one pass";
    EXPECT_TRUE(attendre([&] { return fenetre().updatesEnabled() && barre->updatesEnabled(); }))
        << "the window's paint is held back for good";
    EXPECT_TRUE(attendre([&] { return suivi.peinteApres; })) << "the bar is not painted in its new titles";
    EXPECT_EQ(barre->bouton(BoutonDeTravail::importer)->text(), traduireEn(LangueInterface::anglais, u"Importer"_s));
}

// The settings window's hidden pages are made again in a new language once the change has settled,
// not on the passes where the main window follows it; the Account tab chosen meanwhile shows its
// page made in the new language, with the account's balance.
TEST_F(LaRetraduction, refaitLesPagesCacheesDesReglagesUneFoisLeChangementPasse)
{
    AppearanceSettings* page = demarrerSurLInterface([this] { connecteAuStandIn(1500); });
    ASSERT_NE(page, nullptr);
    auto* reglages = qobject_cast<SettingsView*>(fenetreDesReglages());
    const int onglet = indexDeLOnglet(0);
    ASSERT_TRUE(attendre([&] { return qobject_cast<AccountSettings*>(reglages->onglets()->widget(onglet)) != nullptr; }));
    const QPointer<QWidget> ancienne = reglages->onglets()->widget(onglet);
    choisirLaLangueSuivante(*page);
    // The loop goes round and to wait a while, as the main window follows the change.
    QElapsedTimer depuis;
    depuis.start();
    while (depuis.elapsed() < 100) {
        tourner();
        QTest::qWait(5);
    }
    if (depuis.elapsed() < SettingsView::attenteApresUnChangementMs) {
        EXPECT_EQ(ancienne, reglages->onglets()->widget(onglet)) << "a hidden page made again as the main window follows";
    }
    ASSERT_TRUE(attendre([&] {
        return fenetre().menus().fichier()->menuAction()->text() == traduireEn(LangueInterface::anglais, u"&Fichier"_s);
    }));

    QTabBar* onglets = reglages->onglets()->tabBar();
    EXPECT_EQ(onglets->tabText(onglet), traduireEn(LangueInterface::anglais, u"Compte"_s));
    QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(onglet).center());
    auto* compte = qobject_cast<AccountSettings*>(reglages->onglets()->currentWidget());
    ASSERT_NE(compte, nullptr);
    EXPECT_TRUE(ancienne.isNull()) << "the Account page shown is the one made in French";
    ASSERT_NE(compte->carteDuSolde(), nullptr);
    EXPECT_TRUE(attendre([&] { return compte->carteDuSolde()->solde()->text() == u"1,500"_s; }))
        << compte->carteDuSolde()->solde()->text().toStdString();
    EXPECT_EQ(compte->carteDuSolde()->uniteDuSolde()->text(),
        traduireEn(LangueInterface::anglais, u"crédits disponibles"_s));
}

// The items of the menus, out of sight at the change, show the new language in a menu opened as
// soon as the titles changed, and shortly after with every menu shut.
TEST_F(LaRetraduction, montreLesItemsDesMenusDansLaNouvelleLangue)
{
    demarrer();
    const auto remettre = qScopeGuard([&] { app().settings().setLangueInterface(LangueInterface::francais); });
    BarreDesMenus& barre = fenetre().menus();
    for (const LangueInterface langue : {LangueInterface::anglais, LangueInterface::allemand}) {
        const bool ouvert = langue == LangueInterface::anglais;
        SCOPED_TRACE(ouvert ? "opened at once" : "shut");
        app().settings().setLangueInterface(langue);
        ASSERT_TRUE(attendre([&] { return barre.edition()->title() == traduireEn(langue, u"É&dition"_s); }));
        if (ouvert) {
            QTest::mouseClick(&barre, Qt::LeftButton, {}, barre.actionGeometry(barre.edition()->menuAction()).center());
            ASSERT_TRUE(attendre([&] { return barre.edition()->isVisible(); }));
            EXPECT_EQ(barre.reglages()->text(), traduireEn(langue, u"Réglages…"_s));
            touche(Qt::Key_Escape);
            revenirALaFenetre();
        } else {
            EXPECT_TRUE(attendre([&] { return barre.reglages()->text() == traduireEn(langue, u"Réglages…"_s); }));
        }
        EXPECT_EQ(barre.misesAJour()->langue(), langue);
        EXPECT_EQ(barre.fichier()->actions().constLast()->text(), traduireEn(langue, u"Quitter"_s));
    }
}
