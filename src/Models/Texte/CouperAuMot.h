// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The text cut to at most `limite` characters (grapheme clusters) at a word boundary. A text
// within the limit comes back unchanged. A longer one is cut to its first `limite` characters,
// then back to the last of "，。、；：" when that prefix holds ideographs, else to the last space,
// and the separators " ,;:-，。、；：" are trimmed from both ends. Without such a break, or when
// nothing is left before it, the plain prefix of `limite` characters remains.
[[nodiscard]] QString couperAuMot(const QString& texte, qsizetype limite);
