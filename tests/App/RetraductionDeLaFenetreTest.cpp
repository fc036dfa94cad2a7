// SPDX-License-Identifier: GPL-3.0-or-later
#include "FenetreDuProgramme.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Reglages/AppSettings.h"
#include "Views/MainWindow/Barre/BarreDeLaFenetre.h"
#include "Views/MainWindow/FenetreDeLApplication.h"
#include "Views/Kit/Barres/BoutonDeBarre.h"
#include "Views/Scenes/BarreDesMenus.h"

#include <QAction>
#include <QEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>

#include <cmath>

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

struct LaRetraduction : FenetreDuProgramme {};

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
