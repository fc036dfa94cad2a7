// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/Vocabulaire.h"

#include <QString>

#include <array>
#include <cstdint>

// The shape of an image, stored in Photo.orientationRaw.
enum class PhotoOrientation : std::uint8_t { paysage, portrait, panoramique, carre };

template <>
struct Vocabulaire<PhotoOrientation> {
    static constexpr std::array cas{
        PhotoOrientation::paysage, PhotoOrientation::portrait, PhotoOrientation::panoramique, PhotoOrientation::carre};
};

// "paysage", "portrait", "panoramique", "carre".
[[nodiscard]] QString rawValue(PhotoOrientation orientation);
// "Paysage", "Portrait", "Panoramique", "Carré", translated at each call.
[[nodiscard]] QString libelle(PhotoOrientation orientation);

// The shape of a width × height image: panoramique when the longer side is at least twice the
// shorter one, carre up to a ratio of 1.05, else portrait or paysage; paysage when a side is 0 or
// less.
[[nodiscard]] PhotoOrientation orientationDepuisPixels(qint64 pixelWidth, qint64 pixelHeight);
