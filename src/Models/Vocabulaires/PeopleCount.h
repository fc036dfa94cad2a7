// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/Vocabulaire.h"

#include <QString>

#include <array>
#include <cstdint>

// The number of people recognised in a photo, stored in Photo.peopleCountRaw.
enum class PeopleCount : std::uint8_t { aucune, une, deux, trois, quatrePlus };

template <>
struct Vocabulaire<PeopleCount> {
    static constexpr std::array cas{
        PeopleCount::aucune, PeopleCount::une, PeopleCount::deux, PeopleCount::trois, PeopleCount::quatrePlus};
};

// "aucune", "une", "deux", "trois", "quatrePlus".
[[nodiscard]] QString rawValue(PeopleCount nombre);

// The remote service's text for the number of people ("0", "none", "1", "4+", "many"...). Spaces
// and tabs around it are ignored, line breaks are not; the comparison is case-sensitive and any
// other text gives aucune.
[[nodiscard]] PeopleCount peopleCountDepuisService(const QString& texte);
