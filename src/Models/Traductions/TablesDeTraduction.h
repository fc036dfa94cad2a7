// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Langues/LangueInterface.h"
#include "Models/Traductions/TableDeTraduction.h"

#include <span>

// The static lists behind the four translation tables, each sorted by French key in code-point
// order. Every list holds the same keys.
namespace Traductions {
std::span<const PaireDeTraduction> lignesAnglaises();
std::span<const PaireDeTraduction> lignesAllemandes();
std::span<const PaireDeTraduction> lignesEspagnoles();
std::span<const PaireDeTraduction> lignesChinoises();
// The list of a language; empty for francais, which has no table.
std::span<const PaireDeTraduction> lignesDe(LangueInterface langue);
} // namespace Traductions
