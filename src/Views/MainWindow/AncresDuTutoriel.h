// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/MainWindow/EtapeTutoriel.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

// The widgets the tutorial points at, by step, filled by the window that holds them (the bar
// buttons, the search field, the sort control, the settings button). A widget destroyed since
// reads as none.
class AncresDuTutoriel {
public:
    void inscrire(EtapeTutoriel etape, QWidget* cible) { ancres.insert(etape, cible); }
    [[nodiscard]] QWidget* cible(EtapeTutoriel etape) const { return ancres.value(etape).data(); }
    [[nodiscard]] QList<EtapeTutoriel> etapes() const { return ancres.keys(); }

private:
    QHash<EtapeTutoriel, QPointer<QWidget>> ancres;
};
