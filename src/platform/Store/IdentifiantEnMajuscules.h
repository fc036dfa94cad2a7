// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUuid>

// The textual form of an identifier as the stored formats show it: 36 characters, upper-case
// hexadecimal digits, no braces (QUuid writes lower case with braces by default).
inline QString identifiantEnMajuscules(const QUuid& identifiant)
{
    return identifiant.toString(QUuid::WithoutBraces).toUpper();
}
