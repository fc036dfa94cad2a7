// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMenu>

// A menu of one-of-several choices (a drop-down's values, a search field's scopes): its items are
// checkable actions, and only the checked one shows a mark, the "checkmark" tick, in the text's
// colour; the others show no box, so the list does not read as a list of several choices.
class MenuDeChoix : public QMenu {
    Q_OBJECT
public:
    using QMenu::QMenu;

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};
