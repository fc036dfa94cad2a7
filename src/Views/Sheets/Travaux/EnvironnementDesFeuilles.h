// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Kit/Fenetres/OuvertureDesReglages.h"

#include <memory>

class AppSettings;
class ModelContainer;
class PVAccount;

// What the job sheets take from the main window besides their own arguments: the settings, the
// account, the library (its main context is the one the sheets read and write) and the action
// that opens a window by its identifier.
struct EnvironnementDesFeuilles {
    AppSettings& settings;
    PVAccount& compte;
    std::shared_ptr<ModelContainer> conteneur;
    OuvrirUneFenetre ouvrirUneFenetre;
};
