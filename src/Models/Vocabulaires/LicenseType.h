// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/Vocabulaire.h"

#include <QString>

#include <array>
#include <cstdint>

// The licence model of an image: royalty-free or rights-managed. Stored in Photo.licenseTypeRaw
// and in the default licence of the settings.
enum class LicenseType : std::uint8_t { rf, rm };

template <>
struct Vocabulaire<LicenseType> {
    static constexpr std::array cas{LicenseType::rf, LicenseType::rm};
};

// "rf", "rm".
[[nodiscard]] QString rawValue(LicenseType licence);
