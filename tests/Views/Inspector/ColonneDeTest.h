// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Inspector/EnvironnementDeLInspecteur.h"

#include "Views/Inspector/InspecteurDeTest.h"
#include "support/HorlogeFactice.h"

#include <QList>
#include <QPair>

// The inspector column's environment over the test library: a fake clock, the actions noted
// instead of run (reveals, previews, renames), and resolutions read by `lireDpi` (none unless a
// test says otherwise).
struct ColonneDeTest : InspecteurDeTest {
    EnvironnementDeLInspecteur environnement()
    {
        EnvironnementDeLInspecteur env{contexte(), &pile, settings, horloge, defaults};
        env.ouvrirApercu = [this](const std::shared_ptr<Photo>& p) { apercus.append(p); };
        env.renommerPhoto = [this](const std::shared_ptr<Photo>& p, const QString& nom) {
            renommages.append({p, nom});
        };
        env.afficherDansLeFinder = [this](const QStringList& chemins) { revelations.append(chemins); };
        env.lireDpi = [this](const QString& chemin) { return lireDpi ? lireDpi(chemin) : std::nullopt; };
        return env;
    }

    HorlogeFactice horloge;
    QList<std::shared_ptr<Photo>> apercus;
    QList<QPair<std::shared_ptr<Photo>, QString>> renommages;
    QList<QStringList> revelations;
    // Runs on a worker thread.
    std::function<std::optional<int>(const QString&)> lireDpi;
};
