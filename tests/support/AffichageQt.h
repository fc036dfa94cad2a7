// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <ostream>

// Qt texts printed as UTF-8 in GoogleTest messages, instead of as code units. Lists of texts
// print through it element by element.
inline void PrintTo(const QString& texte, std::ostream* flux)
{
    *flux << '"' << texte.toStdString() << '"';
}
