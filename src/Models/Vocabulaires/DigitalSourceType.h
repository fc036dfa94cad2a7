// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/Vocabulaire.h"

#include <QString>

#include <array>
#include <cstdint>

// The IPTC digital source type of an image. Photo.sourceNumerique holds the bare code (the raw
// value) or the empty string.
enum class DigitalSourceType : std::uint8_t {
    digitalCapture,
    negativeFilm,
    positiveFilm,
    print,
    minorHumanEdits,
    compositeCapture,
    algorithmicallyEnhanced,
    compositeWithTrainedAlgorithmicMedia,
    trainedAlgorithmicMedia,
};

template <>
struct Vocabulaire<DigitalSourceType> {
    static constexpr std::array cas{DigitalSourceType::digitalCapture, DigitalSourceType::negativeFilm,
        DigitalSourceType::positiveFilm, DigitalSourceType::print, DigitalSourceType::minorHumanEdits,
        DigitalSourceType::compositeCapture, DigitalSourceType::algorithmicallyEnhanced,
        DigitalSourceType::compositeWithTrainedAlgorithmicMedia, DigitalSourceType::trainedAlgorithmicMedia};
};

// The IPTC code, spelled as the vocabulary spells it ("digitalCapture"...).
[[nodiscard]] QString rawValue(DigitalSourceType type);
// The French name of the choice ("Prise de vue numérique"...), translated at each call.
[[nodiscard]] QString libelle(DigitalSourceType type);
// The address of the vocabulary followed by the code: the value of Iptc4xmpExt:DigitalSourceType.
[[nodiscard]] QString uri(DigitalSourceType type);
