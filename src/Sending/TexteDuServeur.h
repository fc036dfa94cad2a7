// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A text a server sent (a status message, a reason, a log line) made fit to stand in a user's
// sentence, the same way for every protocol: control characters, line breaks and paragraph
// separators turned into spaces, every format character (the marks that reorder text, zero-width
// spaces and joiners, byte-order marks...) dropped, spaces collapsed, then cut after `maximum`
// characters as the user sees them (an accent stays with its letter, a pair of UTF-16 halves
// whole) and after twice as many UTF-16 units (a letter followed by thousands of accents is one
// character as seen), with "…" added.
inline constexpr int texteDuServeurMaximum = 200;
[[nodiscard]] QString texteDuServeur(const QString& texte);
[[nodiscard]] QString texteDuServeur(const QString& texte, int maximum);
