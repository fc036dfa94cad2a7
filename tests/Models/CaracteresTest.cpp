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

} // namespace
