// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The steps of the tutorial, in order; the raw values 0 to 20 are their identity.
enum class EtapeTutoriel : std::uint8_t {
    colonne = 0,
    grille = 1,
    panneau = 2,
    importer = 3,
    analyser = 4,
    fenetreAnalyse = 5,
    traduire = 6,
    fenetreTraduction = 7,
    exporter = 8,
    fenetreExport = 9,
    corbeille = 10,
    recherche = 11,
    tri = 12,
    supprimer = 13,
    reglages = 14,
    reglagesCompte = 15,
    reglagesAnalyse = 16,
    reglagesCategories = 17,
    reglagesCaracteres = 18,
    reglagesInterface = 19,
    aide = 20,
};
