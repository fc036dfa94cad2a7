// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/XML/CaracteresXML.h"

// Tests UTF-16 units one by one; surrogates are outside the tested values, so a character above
// U+FFFF keeps both halves.
bool interditEnXML(char16_t unite)
{
    return (unite < 0x20 && unite != u'\t' && unite != u'\n' && unite != u'\r') || unite == 0xFFFE || unite == 0xFFFF;
}

QString sansCaracteresInterditsEnXML(const QString& texte)
{
    QString resultat = texte;
    resultat.removeIf([](QChar c) { return interditEnXML(c.unicode()); });
    return resultat;
}
