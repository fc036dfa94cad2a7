// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/PorteeDeRecherche.h"
#include "Models/Vocabulaires/TriGrille.h"
#include "Views/Browsing/LibraryFilter.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

// The main window's state that the visible list and the selections read; the main window owns it
// and hands it to each call.
struct EntreesDeLaListe {
    // The left column's filter; the window's absent filter is passed as `all`.
    LibraryFilter filter;
    // The search text as applied (0.22 s after the last keystroke), untrimmed.
    QString debouncedSearch;
    PorteeDeRecherche porteeRecherche = PorteeDeRecherche::tout;
    TriGrille tri = TriGrille::importe;
    bool triCroissant = false;
    // The user's own order of photo identifiers, when there is one.
    std::optional<QList<QUuid>> ordrePerso;
    // The grid's selection.
    QSet<QUuid> selection;
    // A tutorial step is shown: over an empty library, the demo photos stand in for the list.
    bool tutoriel = false;

    [[nodiscard]] const LibraryFilter& filtre() const { return filter; }
};
