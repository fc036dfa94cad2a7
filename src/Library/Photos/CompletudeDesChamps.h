// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

class Photo;
enum class MetadataLanguage : std::uint8_t;

// Whether the photo already has every field an analysis would fill in `langue`: a title, a
// caption and at least one keyword in that language's sheet, both categories, and a coherent
// place (a city needs region, country and country code; a country without a city needs its
// code; no place at all is fine). A filled text is any text that is not empty: nothing is trimmed.
// Reads the record through its observed getters; main thread.
[[nodiscard]] bool estComplete(const Photo& photo, MetadataLanguage langue);
