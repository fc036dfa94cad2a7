// SPDX-License-Identifier: GPL-3.0-or-later
#include "FenetreDuProgramme.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Reglages/AppSettings.h"
#include "Views/MainWindow/Barre/BarreDeLaFenetre.h"
#include "Views/MainWindow/FenetreDeLApplication.h"
#include "Views/Scenes/BarreDesMenus.h"

#include <QAction>
#include <QEvent>
#include <QMenu>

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
