// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/ElementDeMenu.h"

// Runs the closure from QAction's triggered signal and does nothing when it is empty; an unticked
// item is not checkable at all, so choosing it never ticks it.
ElementDeMenu::ElementDeMenu(
    const QString& titre, bool actif, bool coche, std::function<void()> faire_, QObject* parent)
    : QAction(titre, parent), faire(std::move(faire_))
{
    setEnabled(actif);
    setCheckable(coche);
    setChecked(coche);
    connect(this, &QAction::triggered, this, [this] {
        if (faire)
            faire();
    });
}
