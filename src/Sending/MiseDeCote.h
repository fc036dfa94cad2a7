// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

// Where the older file of a taken name waits on the server while a new one takes the name, and
// what becomes of it when a replace was cut off between its steps. Pure functions, the same rule
// for every protocol that cannot replace a file in one step.

// Beside the file, under a hidden name of the provisional form that no photo's own provisional
// name can be (no file name holds a "/").
[[nodiscard]] QString cheminMisACote(const QString& chemin);

// What the next send of a name does with a file found set aside for it.
enum class RepriseDeLaMiseDeCote : std::uint8_t {
    rien,     // nothing is set aside
    remettre, // the name is free: the older file gets it back
    retirer,  // a file has the name (the new one, which took it before the cut): the older one goes
};

[[nodiscard]] RepriseDeLaMiseDeCote repriseDeLaMiseDeCote(bool misDeCotePresent, bool nomPris);
