// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Texte/Caracteres.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(Caracteres, countUserPerceivedCharactersNotCodeUnits)
{
    const std::pair<QString, qsizetype> cas[] = {
        {u""_s, 0}, {u"abc"_s, 3}, {u"e\u0301te\u0301"_s, 3}, // combining accents belong to their letter
        {u"👨‍👩‍👧 ok"_s, 4},                      // one family emoji, a space, two letters
        {u"🇫🇷"_s, 1}, {u"𝐀𝐁"_s, 2},                           // outside the basic plane
    };
    for (const auto& [texte, attendu] : cas)
        EXPECT_EQ(longueur(texte), attendu) << texte.toStdString();
}

TEST(Caracteres, dropControlCharactersAndKeepLineBreaksOnlyInAFieldOfSeveralLines)
{
    const QString loneHigh(QChar(0xD83D));
    const struct {
        const char* nom;
        QString texte;
        QString plusieurs;
        QString une;
    } cas[] = {
        {"plain text", u"Port de pêche 港口 🇫🇷"_s, u"Port de pêche 港口 🇫🇷"_s, u"Port de pêche 港口 🇫🇷"_s},
        {"NUL, ESC, BEL, DEL", QString(u"a\u0000b\u001b[0mc\u0007d\u007fe"_s), u"ab[0mcde"_s, u"ab[0mcde"_s},
        {"tab and line breaks", u"a\tb\nc\r\nd"_s, u"a\tb\nc\r\nd"_s, u"a b c d"_s},
        {"non-characters", u"a\uFFFEb\uFFFFc"_s, u"abc"_s, u"abc"_s},
        {"a lone half of a surrogate pair", u"a"_s + loneHigh + u"b"_s, u"ab"_s, u"ab"_s},
        {"only controls", u"\u0001\u0002"_s, u""_s, u""_s},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(sansCaracteresDeControle(c.texte, Lignes::plusieurs), c.plusieurs);
        EXPECT_EQ(sansCaracteresDeControle(c.texte, Lignes::une), c.une);
        EXPECT_EQ(contientDesCaracteresDeControle(c.texte, Lignes::une), c.texte != c.une);
    }
}

} // namespace
