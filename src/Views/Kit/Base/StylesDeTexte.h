// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

#include <cstdint>
#include <optional>

// The one table of text styles, relative to the system font: `body` is the system font itself,
// the others are scaled from it (a 13-point body gives titles of 26, 22, 17 and 15 points,
// callout 12, subheadline 11, footnote and captions 10); headline is semibold. Views take their
// fonts only from here.
enum class StyleDeTexte : std::uint8_t {
    largeTitle,
    title,
    title2,
    title3,
    headline,
    body,
    callout,
    subheadline,
    footnote,
    caption,
    caption2,
};

// The style's font from the system font (the application's font), with the style's own weight or
// the weight given.
[[nodiscard]] QFont police(StyleDeTexte style, std::optional<QFont::Weight> poids = std::nullopt);
// The same from another base font.
[[nodiscard]] QFont policeDepuis(
    const QFont& base, StyleDeTexte style, std::optional<QFont::Weight> poids = std::nullopt);
