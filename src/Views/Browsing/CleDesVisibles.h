// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/PorteeDeRecherche.h"
#include "Models/Vocabulaires/TriGrille.h"
#include "Views/Browsing/LibraryFilter.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// The key of the visible list: what the main window holds that the list depends on, with the
// library's revision for its reloads. Equal when every field is equal.
struct CleDesVisibles {
    int revision = 0;
    LibraryFilter filtre;
    QString recherche;
    PorteeDeRecherche portee = PorteeDeRecherche::tout;
    TriGrille tri = TriGrille::importe;
    bool croissant = false;
    std::optional<QList<QUuid>> ordrePerso;
    int colle = 0;
    bool tutoriel = false;

    friend bool operator==(const CleDesVisibles&, const CleDesVisibles&) = default;
};
