// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The nine characters that separate keywords typed in one entry: comma and semicolon in their
// Latin, full-width, ideographic, half-width and small forms. Spaces, tabs and line breaks are
// not separators.
inline constexpr std::array<char16_t, 9> separateursDeMotsCles{
    u',', u';', u'\uFF0C', u'\u3001', u'\uFF1B', u'\uFF64', u'\uFE50', u'\uFE51', u'\uFE54'};

// The keywords of a typed entry: the text cut at every separator (compared as whole
// user-perceived characters, so a separator carrying a combining mark is not one), each piece
// trimmed of white space and line breaks at its ends, empty pieces dropped. Case, accents and
// inner spaces stay: "New York" is one keyword. Pure.
[[nodiscard]] QStringList decouperMotsCles(const QString& texte);
