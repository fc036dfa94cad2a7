// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Langues/LangueInterface.h"

#include <QAction>

class MisesAJour;

// The application menu's item "Rechercher les mises à jour…": starts the user's check, disabled
// while no check may start. The menu passes the interface language, so that a change of it makes
// a new item with a translated title.
class BoutonMisesAJour : public QAction {
    Q_OBJECT
public:
    BoutonMisesAJour(MisesAJour& misesAJour, LangueInterface langue, QObject* parent = nullptr);

    [[nodiscard]] LangueInterface langue() const { return langue_; }

private:
    LangueInterface langue_;
};
