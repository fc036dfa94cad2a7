// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// What becomes of the older file of a taken name, set aside on the server (cheminMisDeCote, in
// Sending/CheminsDistants.h) while a new one takes the name, when a replace was cut off between
// its steps. The same rule for every protocol that cannot replace a file in one step.

// What the next send of a name does with a file found set aside for it.
enum class RepriseDeLaMiseDeCote : std::uint8_t {
    rien,     // nothing is set aside
    remettre, // the name is free: the older file gets it back
    retirer,  // a file has the name (the new one, which took it before the cut): the older one goes
};

[[nodiscard]] RepriseDeLaMiseDeCote repriseDeLaMiseDeCote(bool misDeCotePresent, bool nomPris);
