// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The character rules of the metadata text the application writes: ASCII only, the forbidden
// characters (in any order) and upper case. Read once per file from AppSettings::sanitizeRules().
struct ReglesDeTexte {
    bool asciiOnly = false;
    QString forbiddenCharacters;
    bool uppercaseMetadata = false;
    friend bool operator==(const ReglesDeTexte&, const ReglesDeTexte&) = default;
};
