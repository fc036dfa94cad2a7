// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Geocoder/IndexDesVilles.h"

#include <vector>

// The cities of libgeonames' table (places of about 15,000 people or more, and capitals), with
// their names in English whatever the user's language. Cities without a name or whose position
// is not a point of the Earth are left out.
[[nodiscard]] std::vector<Ville> villesDeGeonames();
