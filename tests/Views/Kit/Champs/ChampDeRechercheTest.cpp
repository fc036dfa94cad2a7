// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Champs/ChampDeRecherche.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/support/Instantanes.h"

#include "support/SousLInterface.h"

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The menu as AppKit would show it: validated first.
QMenu* menuValide(ChampDeRecherche& champ)
{
    // Null for a field made without a scope, so there is nothing to emit on. Otherwise aboutToShow
    // is emitted by hand, which has the field refresh its checks and titles without opening a
    // popup.
    QMenu* menu = champ.menuDesPortees();
    if (menu != nullptr)
        Q_EMIT menu->aboutToShow();
    return menu;
}

QList<bool> coches(QMenu* menu)
{
    // One state for each action, in menu order, so that comparing the whole list also shows that
    // no second entry is checked.
    QList<bool> etats;
    for (const QAction* action : menu->actions())
        etats << action->isChecked();
    return etats;
}

} // namespace

TEST(TheSearchField, checksTheBoundScopeAndReportsTheOneChosen)
{
    // The label "Nom de fichier" compared below depends on the interface language, so French is
    // set before the field is made.
    SousLInterface francais(LangueInterface::francais);
    ChampDeRecherche champ(QStringLiteral("Rechercher"), TailleDeControle::normale, PorteeDeRecherche::lieu);
    QSignalSpy portees(&champ, &ChampDeRecherche::porteeModifiee);
    QMenu* menu = menuValide(champ);
    ASSERT_NE(nullptr, menu);
    ASSERT_EQ(5, menu->actions().size());
    EXPECT_EQ((QList<bool>{false, false, false, false, true}), coches(menu));
    for (int i = 0; i < 5; ++i) {
        // Each action carries its row as its data. Row 0 stands for tout, row 1 for nom and row 4
        // for lieu, as the checks of this test show.
        EXPECT_EQ(i, menu->actions()[i]->data().toInt());
        EXPECT_TRUE(menu->actions()[i]->isEnabled());
    }
    EXPECT_EQ(QStringLiteral("Nom de fichier"), menu->actions()[1]->text());

    // Triggering the action stands for the user's choice. It gives one report and changes the
    // scope, and the check is read again after a new validation of the menu.
    menu->actions()[1]->trigger();
    ASSERT_EQ(1, portees.size());
    EXPECT_EQ(PorteeDeRecherche::nom, portees[0][0].value<PorteeDeRecherche>());
    EXPECT_EQ(PorteeDeRecherche::nom, champ.portee());
    EXPECT_EQ((QList<bool>{false, true, false, false, false}), coches(menuValide(champ)));

    // The check follows an outside change of the scope at the next opening.
    champ.setPortee(PorteeDeRecherche::tout);
    EXPECT_EQ((QList<bool>{true, false, false, false, false}), coches(menuValide(champ)));

    // Without a scope binding, choosing writes nothing and nothing is checked.
    champ.setPortee(std::nullopt);
    EXPECT_EQ((QList<bool>{false, false, false, false, false}), coches(menuValide(champ)));
    menu->actions()[2]->trigger();
    // Still the one report of the first choice: neither the two calls of setPortee nor a choice
    // made without a scope adds another.
    EXPECT_EQ(1, portees.size());
}

TEST(TheSearchField, retitlesItsScopeMenuInTheCurrentLanguageWithoutRebuildingIt)
{
    ChampDeRecherche champ(QStringLiteral("Rechercher"), TailleDeControle::petite, PorteeDeRecherche::tout);
    // Taken before the language changes. Finding the same pointer afterwards shows that the action
    // was retitled and not replaced.
    QAction* premiere = champ.menuDesPortees()->actions()[0];
    SousLInterface anglais(LangueInterface::anglais);
    menuValide(champ);
    EXPECT_EQ(premiere, champ.menuDesPortees()->actions()[0]);
    EXPECT_EQ(libelle(PorteeDeRecherche::tout), premiere->text());
    EXPECT_NE(QStringLiteral("Tout"), premiere->text());
}

TEST(TheSearchField, madeWithoutAScopeNeverGetsTheMenuAndIgnoresScopeChoices)
{
    ChampDeRecherche champ(QStringLiteral("Rechercher"), TailleDeControle::normale);
    QSignalSpy portees(&champ, &ChampDeRecherche::porteeModifiee);
    EXPECT_EQ(nullptr, champ.menuDesPortees());
    // The menu depends on the scope given at construction: setting one later does not create it.
    champ.setPortee(PorteeDeRecherche::nom);
    EXPECT_EQ(nullptr, champ.menuDesPortees());
    champ.loupe()->trigger();
    EXPECT_EQ(0, portees.size());
}

TEST(TheSearchField, writesEachTypedChangeAndTakesOutsideTextOnlyWhenItDiffers)
{
    ChampDeRecherche champ(QStringLiteral("Rechercher"), TailleDeControle::normale, PorteeDeRecherche::tout);
    // texteModifie reports what the user types, while textChanged also fires when the code sets
    // the text. The second spy can thus tell whether setTexte touched the field at all.
    QSignalSpy ecritures(&champ, &ChampDeRecherche::texteModifie);
    QSignalSpy changements(&champ, &QLineEdit::textChanged);
    QTest::keyClicks(&champ, QStringLiteral("mer"));
    // Keys are sent one at a time, and each report carries the whole text so far, not just the new
    // letter.
    EXPECT_EQ((QList<QString>{QStringLiteral("m"), QStringLiteral("me"), QStringLiteral("mer")}),
        (QList<QString>{ecritures[0][0].toString(), ecritures[1][0].toString(), ecritures[2][0].toString()}));
    const auto avant = changements.size();

    champ.setTexte(QStringLiteral("mer"));
    EXPECT_EQ(avant, changements.size()); // the same text: the field is not touched
    champ.setTexte(QStringLiteral("montagne"));
    EXPECT_EQ(QStringLiteral("montagne"), champ.text());
    EXPECT_EQ(3, ecritures.size()); // an outside change is not written back
}

TEST(TheSearchField, showsThePlaceholderAsItsAccessibleNameAndTakesTheLargeFontWhenLarge)
{
    ChampDeRecherche champ(QStringLiteral("Rechercher une photo"), TailleDeControle::grande);
    EXPECT_EQ(QStringLiteral("Rechercher une photo"), champ.placeholderText());
    EXPECT_EQ(QStringLiteral("Rechercher une photo"), champ.accessibleName());
    EXPECT_EQ(police(StyleDeTexte::title3).pointSizeF(), champ.font().pointSizeF());
    champ.setInvite(QStringLiteral("Rechercher un lieu"));
    EXPECT_EQ(QStringLiteral("Rechercher un lieu"), champ.placeholderText());
    EXPECT_EQ(QStringLiteral("Rechercher un lieu"), champ.accessibleName());

    // The sizes other than grande leave the font of an ordinary line edit.
    for (const auto taille : {TailleDeControle::mini, TailleDeControle::petite, TailleDeControle::normale}) {
        ChampDeRecherche autre(QStringLiteral("x"), taille);
        EXPECT_EQ(QLineEdit().font(), autre.font());
    }
    champ.resize(260, champ.sizeHint().height());
    enregistrerInstantanes(champ, QStringLiteral("ChampDeRecherche"));
}

TEST(TheSearchField, drawsNoFocusRing)
{
    QWidget fenetre;
    // Made without a parent, then handed to the window, which deletes it. Being on the stack, the
    // window goes at the end of the test.
    auto* champ = new ChampDeRecherche(QStringLiteral("Rechercher"), TailleDeControle::normale);
    auto* autre = new QLineEdit(&fenetre);
    champ->setParent(&fenetre);
    champ->setGeometry(0, 0, 200, 28);
    autre->setGeometry(0, 40, 200, 28);
    fenetre.show();
    QApplication::setActiveWindow(&fenetre);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    // The focus goes elsewhere first, so that the same field, in the same place, is grabbed once
    // without it and once with it.
    autre->setFocus();
    const QImage sansFocus = champ->grab().toImage();
    champ->setFocus();
    ASSERT_TRUE(champ->hasFocus());
    const QImage avecFocus = champ->grab().toImage();
    // The points lie on the border of the 200 by 28 field: the two top rows, both ends at
    // mid-height and the bottom row, y 27. The inside is left out, as a focused field may show its
    // text cursor there.
    for (const QPoint point : {QPoint(100, 0), QPoint(100, 1), QPoint(0, 14), QPoint(199, 14), QPoint(100, 27)})
        EXPECT_EQ(sansFocus.pixelColor(point), avecFocus.pixelColor(point)) << point.x() << "," << point.y();
}

TEST(TheSearchField, lastMadeIsTheTargetOfTheSearchCommandUntilItGoes)
{
    // Held by unique_ptr so that the test chooses when each field is destroyed.
    auto principale = std::make_unique<ChampDeRecherche>(QStringLiteral("a"), TailleDeControle::normale);
    EXPECT_EQ(principale.get(), ChampDeRecherche::dernierChampDeRecherche());
    auto reglages = std::make_unique<ChampDeRecherche>(QStringLiteral("b"), TailleDeControle::normale);
    EXPECT_EQ(reglages.get(), ChampDeRecherche::dernierChampDeRecherche());
    // Once the latest field is destroyed the target is null. It does not fall back to principale,
    // which is still alive, and only a newly made field takes the place.
    reglages.reset();
    EXPECT_EQ(nullptr, ChampDeRecherche::dernierChampDeRecherche());
    auto nouveau = std::make_unique<ChampDeRecherche>(QStringLiteral("c"), TailleDeControle::normale);
    EXPECT_EQ(nouveau.get(), ChampDeRecherche::dernierChampDeRecherche());
}
