// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A text a server sent (a status message, a reason) made fit to stand in a user's sentence:
// control characters, line breaks and the marks that reorder text turned into spaces, spaces
// collapsed, and cut after `texteDuServeurMaximum` characters (as the user sees them: an accent
// stays with its letter, a pair of UTF-16 halves whole) with "…" added.
inline constexpr int texteDuServeurMaximum = 200;
[[nodiscard]] QString texteDuServeur(const QString& texte);
