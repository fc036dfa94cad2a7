// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Calculs/LibraryStats.h"

#include <memory>

class Photo;

// What one photo adds to the library counts (LibraryStats::compute over that photo alone), kept so
// that a change of the photo, or its leaving, takes its old share out again.
struct PartDesStatistiques : LibraryStats::Compte {
    [[nodiscard]] static PartDesStatistiques de(const std::shared_ptr<Photo>& photo);
    // Adds the share to `stats` (signe 1) or takes it out (signe -1); counts that fall to zero
    // leave their table, as a fresh computation would not list them.
    void appliquer(LibraryStats& stats, int signe) const;
};
