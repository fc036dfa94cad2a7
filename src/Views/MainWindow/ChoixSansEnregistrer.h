// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The answers to the question asked when the program is to end while the library could not save
// what it holds in memory: "Réessayer", "Quitter et perdre les modifications…", "Ne pas quitter".
enum class ChoixSansEnregistrer : std::uint8_t { reessayer, perdre, rester };
