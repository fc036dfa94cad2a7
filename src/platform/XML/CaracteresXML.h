// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The characters XML 1.0 does not allow in a document: the control characters below U+0020
// other than tab, line feed and carriage return, and the non-characters U+FFFE and U+FFFF.
[[nodiscard]] bool interditEnXML(char16_t unite);

// The text without the characters XML 1.0 does not allow; every other character is kept.
[[nodiscard]] QString sansCaracteresInterditsEnXML(const QString& texte);
