// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVariant>

struct DescriptionDePropriete;

// A value of the property's kind that neither its default nor any usual value equals, and that
// differs for each `rang`: texts beyond Latin-1 with quotes, an integer beyond 32 bits, a negative
// fractional real, a date with milliseconds, bytes with a NUL and 0xFF, a list holding an empty
// text. What survives a round trip of these survives ordinary values too.
[[nodiscard]] QVariant valeurInhabituelle(const DescriptionDePropriete& propriete, int rang);
