// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/MenuSurgissant.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks how a list of menu items becomes the actions of a `QMenu`: one action per item, in the
// same order, with its separator, enabled, checked, bold and icon states decided by the item's
// flags. The items and their expected states stand in two tables read by the same index, so a case
// added to one needs its row in the other. An empty list gives a menu without actions.
struct Attendu {
    bool separateur;
    bool actif;
    bool coche;
    bool gras;
    bool icone;
};

TEST(UnMenuSurgissant, givesEachItemTheKindItsFlagsDecide)
{
    int choisi = 0;
    const QList<MenuSurgissant::Item> items{
        {.titre = QStringLiteral("Trier"), .symbole = QStringLiteral("arrow.right"), .actif = true, .coche = true, .estTitre = true},
        {.titre = QStringLiteral(""), .estSeparateur = true, .estTitre = true},
        {.titre = QStringLiteral("Ordre perso"), .actif = false, .coche = true},
        {.titre = QStringLiteral("Nom"), .symbole = QStringLiteral("arrow.right"), .action = [&] { ++choisi; }},
        {.titre = QStringLiteral("Inerte"), .symbole = QStringLiteral("pas-un-symbole")},
    };
    std::unique_ptr<QMenu> menu(MenuSurgissant::construire(items));
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), items.size());

    // A title ignores its active, checked and icon settings and is just bold, while a separator
    // wins over a title. An unknown symbol leaves the icon null.
    const Attendu attendus[] = {
        {false, false, false, true, false},
        {true, true, false, false, false},
        {false, false, true, false, false},
        {false, true, false, false, true},
        {false, true, false, false, false},
    };
    for (int i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actions[i]->isSeparator(), attendus[i].separateur);
        EXPECT_EQ(actions[i]->isEnabled(), attendus[i].actif);
        EXPECT_EQ(actions[i]->isChecked(), attendus[i].coche);
        EXPECT_EQ(actions[i]->font().bold(), attendus[i].gras);
        EXPECT_EQ(!actions[i]->icon().isNull(), attendus[i].icone);
    }
    // Of the three, just "Nom" has a callback, so the count ends at 1.
    actions[3]->trigger();
    actions[4]->trigger();
    actions[0]->trigger();
    EXPECT_EQ(choisi, 1);
}

TEST(UnMenuSurgissant, acceptsAnEmptyList)
{
    std::unique_ptr<QMenu> menu(MenuSurgissant::construire({}));
    EXPECT_TRUE(menu->actions().isEmpty());
}

} // namespace
