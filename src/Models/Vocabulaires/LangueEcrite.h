// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/Vocabulaire.h"

#include <QString>

#include <array>
#include <cstdint>

enum class MetadataLanguage : std::uint8_t;

// The language a field set writes. Its stored form is the same word as the metadata language.
enum class LangueEcrite : std::uint8_t { francais, anglais, allemand, espagnol, chinois };

template <>
struct Vocabulaire<LangueEcrite> {
    static constexpr std::array cas{LangueEcrite::francais, LangueEcrite::anglais, LangueEcrite::allemand,
        LangueEcrite::espagnol, LangueEcrite::chinois};
};

// "francais", "anglais", "allemand", "espagnol", "chinois".
[[nodiscard]] QString rawValue(LangueEcrite langue);
// The metadata language of the same name.
[[nodiscard]] MetadataLanguage metadataLanguage(LangueEcrite langue);
