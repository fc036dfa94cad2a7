// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/MenuSurgissant.h"

#include "Views/Kit/Base/Symboles.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>

// Turns plain items into the actions of a QMenu, and shows such a menu at the pointer in a nested
// event loop that ends when the menu closes. Each item's callback is copied into its action's
// connection, so the menu does not need the item list afterwards.
QMenu* MenuSurgissant::construire(const QList<Item>& items, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    for (const Item& item : items) {
        if (item.estSeparateur) {
            menu->addSeparator();
            continue;
        }
        auto* action = menu->addAction(item.titre);
        if (item.estTitre) {
            QFont gras = action->font();
            gras.setBold(true);
            action->setFont(gras);
            action->setEnabled(false);
            continue;
        }
        if (item.symbole) {
            const QIcon icone = Symboles::icone(*item.symbole);
            if (!icone.isNull())
                action->setIcon(icone);
        }
        // Only a checked entry is made checkable: an unchecked one shows no empty box, as it is a
        // plain command.
        action->setCheckable(item.coche);
        action->setChecked(item.coche);
        action->setEnabled(item.actif);
        if (item.action)
            QObject::connect(action, &QAction::triggered, menu, [faire = item.action] { faire(); });
    }
    return menu;
}

void afficherMenuSurgissant(const QList<MenuSurgissant::Item>& items)
{
    // Parented to the active window, the menu takes its palette (light or dark).
    QMenu* menu = MenuSurgissant::construire(items, QApplication::activeWindow());
    menu->exec(QCursor::pos());
    delete menu;
}
