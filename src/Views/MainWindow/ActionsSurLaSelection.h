// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QUrl>

#include <functional>

// The commands on the selected photos that the main window offers to its menus, rebuilt whenever
// the selection changes. `renommer`, `effacer` and `retirer` act on the photos selected when the
// record was built (missing files included); `fichiers` leaves out the photos whose file is
// missing.
struct ActionsSurLaSelection {
    qsizetype nombre = 0;
    QList<QUrl> fichiers;
    std::function<void()> toutDeselectionner;
    std::function<void()> afficherDansLeFinder;
    std::function<void()> renommer;
    std::function<void()> effacer;
    std::function<void()> retirer;
};
