// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Menus/MenuDeChoix.h"

#include "Views/Kit/Base/Symboles.h"

#include <QStyleOptionMenuItem>

void MenuDeChoix::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const
{
    QMenu::initStyleOption(option, action);
    if (option->checkType == QStyleOptionMenuItem::NotCheckable)
        return;
    // Drawn as a plain item; the tick of the checked one takes the place of its icon, in the
    // column the menu keeps for marks.
    const bool coche = option->checked;
    option->checkType = QStyleOptionMenuItem::NotCheckable;
    option->checked = false;
    option->state &= ~(QStyle::State_On | QStyle::State_Off);
    if (coche) {
        const bool choisi = option->state & QStyle::State_Selected;
        option->icon = Symboles::icone(
            QStringLiteral("checkmark"), option->palette.color(choisi ? QPalette::HighlightedText : QPalette::Text));
    }
}
