// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Records/Photo.h"
#include "platform/Observation/FluxDeChangements.h"

#include <initializer_list>

enum class PorteeDeRecherche : std::uint8_t;
enum class TriGrille : std::uint8_t;

// The photo properties that the derived lists of the grid read, as the change feed names them:
// a change of another property leaves those lists as they are.

[[nodiscard]] ProprietesChangees proprietes(std::initializer_list<Photo::Cle> cles);
// What searchText reads for the scope.
[[nodiscard]] ProprietesChangees proprietesDeLaRecherche(PorteeDeRecherche portee);
// What trier reads for the order (importe: nothing, the library's order).
[[nodiscard]] ProprietesChangees proprietesDuTri(TriGrille tri);
// What LibraryStats::compute reads.
[[nodiscard]] ProprietesChangees proprietesDesStatistiques();
// What the tag counts read.
[[nodiscard]] ProprietesChangees proprietesDesTags();
