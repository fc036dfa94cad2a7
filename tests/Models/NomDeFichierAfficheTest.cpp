// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Texte/NomDeFichierAffiche.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Compares the displayed form of file names with the expected text, one table row per kind of
// character. Tabs, line breaks, NUL, ESC and DEL become their control pictures, while C1 controls,
// separators, directional formatting and lone surrogates become U+FFFD. Names with right-to-left
// letters or directional formatting are also wrapped in an isolate.
TEST(NomDeFichierAffiche, showsControlsAndDirectionalFormattingAsVisibleCharactersAndIsolatesWhatCouldReorder)
{
    // First strong isolate opens the wrapping and pop directional isolate closes it. A U+2069
    // inside the name is itself replaced, so it cannot close the wrapping early.
    const QString fsi(QChar(0x2068));
    const QString pdi(QChar(0x2069));
    const struct {
        // Label of the row for the failure message; the name under test is fichier.
        const char* nom;
        QString fichier;
        QString montre;
    } cas[] = {
        {"a plain name, unchanged", u"IMG_0042 (2).jpg"_s, u"IMG_0042 (2).jpg"_s},
        {"accents, CJK and an emoji, unchanged", u"Été 港口 🇫🇷.jpg"_s, u"Été 港口 🇫🇷.jpg"_s},
        {"a right-to-left override cannot turn the extension around", u"gpj.\u202Eexe.jpg"_s,
            fsi + u"gpj.\uFFFDexe.jpg"_s + pdi},
        {"embeddings, isolates and marks", u"a\u202Bb\u2066c\u2069d\u200Fe\u061C.jpg"_s,
            fsi + u"a\uFFFDb\uFFFDc\uFFFDd\uFFFDe\uFFFD.jpg"_s + pdi},
        {"a line break, a tab and a carriage return as their pictures", u"a\nb\tc\r.jpg"_s,
            u"a\u240Ab\u2409c\u240D.jpg"_s},
        {"NUL, ESC and DEL", u"a"_s + QChar(0) + u"\u001B\u007F.jpg"_s, u"a\u2400\u241B\u2421.jpg"_s},
        {"C1 controls and the line and paragraph separators", u"a\u0085b\u2028c\u2029.jpg"_s,
            u"a\uFFFDb\uFFFDc\uFFFD.jpg"_s},
        {"a lone half of a surrogate pair", u"a"_s + QChar(0xD83D) + u".jpg"_s, u"a\uFFFD.jpg"_s},
        {"Hebrew letters are isolated", u"תמונה.jpg"_s, fsi + u"תמונה.jpg"_s + pdi},
        {"Arabic letters and digits are isolated", u"صورة ٣.jpg"_s, fsi + u"صورة ٣.jpg"_s + pdi},
    };
    for (const auto& c : cas)
        EXPECT_EQ(nomDeFichierAffiche(c.fichier), c.montre) << c.nom;
}

} // namespace
