// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Langues/LangueInterface.h"

// Makes a language the interface language for a scope, and puts the previous one back.
class SousLInterface {
public:
    explicit SousLInterface(LangueInterface langue) : precedente(langueCourante()) { definirLangueCourante(langue); }
    ~SousLInterface() { definirLangueCourante(precedente); }
    SousLInterface(const SousLInterface&) = delete;
    SousLInterface& operator=(const SousLInterface&) = delete;

private:
    LangueInterface precedente;
};
