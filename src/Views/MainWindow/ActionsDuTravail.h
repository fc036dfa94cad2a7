// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/TriGrille.h"

#include <functional>

// The work commands the main window offers to its menus and its toolbar, rebuilt by the window
// whenever its state changes. An operation the window cannot run now does nothing; the matching
// `…Possible` flag says so to the menus.
struct ActionsDuTravail {
    std::function<void()> importer;
    std::function<void()> analyser;
    bool analysePossible = false;
    std::function<void()> traduire;
    bool traductionPossible = false;
    std::function<void()> exporter;
    bool exportPossible = false;
    std::function<void()> rechercher;
    std::function<void()> agrandir;
    std::function<void()> reduire;
    TriGrille tri = TriGrille::importe;
    bool croissant = false;
    bool ordrePerso = false;
    std::function<void(TriGrille)> trier;
    std::function<void(bool)> ordonner;
};
