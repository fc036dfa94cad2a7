// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Traductions/TablesDeTraduction.h"

#include <gtest/gtest.h>

#include <string>

using namespace Qt::StringLiterals;

namespace {
// Checks the translation tables, which pair a French key with its translation in four languages.
// The tables come as UTF-16 views, copied here into QString so that Qt can search, trim and
// compare them. One test compares the keys of all the tables line by line and checks their order;
// the others read each pair alone, for its placeholders, empty texts and unwanted words.
QString texte(std::u16string_view vue)
{
    return QString::fromUtf16(vue.data(), static_cast<qsizetype>(vue.size()));
}

// The placeholders of a format in order ("%d", "%@", "%%"); a percent sign followed by a digit
// (a positional placeholder) is reported as "%<digit>" so that it never matches a key.
QStringList placeholders(QStringView format)
{
    QStringList liste;
    // Stopping one character early keeps the look at the next one in range; a lone percent sign at
    // the end is therefore ignored.
    for (qsizetype i = 0; i + 1 < format.size(); ++i) {
        if (format[i] != u'%')
            continue;
        const QChar suivant = format[i + 1];
        if (suivant == u'd' || suivant == u'@' || suivant == u'%' || suivant.isDigit()) {
            liste.append(format.mid(i, 2).toString());
            // Skips the second character, so "%%d" gives "%%" alone and not "%d" as well.
            ++i;
        }
    }
    return liste;
}

// Code-point order: UTF-8 byte order, the order of LC_ALL=C sort.
bool avant(std::u16string_view a, std::u16string_view b)
{
    // Comparing UTF-16 units would differ beyond U+FFFF: U+1F600 starts with the unit D83D and
    // would come before U+FF01, though its code point is larger.
    return texte(a).toUcs4() < texte(b).toUcs4();
}

// French is left out because it is the language of the keys and has no table of its own.
const LangueInterface languesTraduites[]
    = {LangueInterface::anglais, LangueInterface::allemand, LangueInterface::espagnol, LangueInterface::chinois};
} // namespace

TEST(TablesDeTraduction, holdTheSameKeysInStrictCodePointOrder)
{
    const auto anglaises = Traductions::lignesDe(LangueInterface::anglais);
    // With empty tables the loops below would check nothing and pass.
    ASSERT_FALSE(anglaises.empty());
    for (LangueInterface langue : languesTraduites) {
        const auto lignes = Traductions::lignesDe(langue);
        // Must stop the test on failure, since the loop uses the same index in the English table.
        ASSERT_EQ(lignes.size(), anglaises.size()) << rawValue(langue).toStdString();
        for (std::size_t i = 0; i < lignes.size(); ++i) {
            EXPECT_EQ(lignes[i].francais, anglaises[i].francais) << rawValue(langue).toStdString();
            if (i > 0) {
                // The comparison is strict, so a repeated key fails just as a misplaced one does.
                EXPECT_TRUE(avant(lignes[i - 1].francais, lignes[i].francais))
                    << "out of order or repeated: " << texte(lignes[i].francais).toStdString();
            }
        }
    }
    EXPECT_TRUE(Traductions::lignesDe(LangueInterface::francais).empty());
}

TEST(TablesDeTraduction, keepThePlaceholdersOfEachKeyInOrderAndLeaveNoTranslationEmpty)
{
    for (LangueInterface langue : languesTraduites) {
        for (const PaireDeTraduction& ligne : Traductions::lignesDe(langue)) {
            const QString francais = texte(ligne.francais);
            const QString traduction = texte(ligne.traduction);
            const std::string contexte = rawValue(langue).toStdString() + ": " + francais.toStdString();
            EXPECT_FALSE(traduction.trimmed().isEmpty()) << contexte;
            EXPECT_FALSE(francais.trimmed().isEmpty()) << contexte;
            // Comparing lists rather than counts makes a translation that swaps "%d" and "%@"
            // fail.
            EXPECT_EQ(placeholders(traduction), placeholders(francais)) << contexte;
            if (francais.contains(u"Pictavo"_s)) {
                EXPECT_TRUE(traduction.contains(u"Pictavo"_s)) << contexte;
            }
        }
    }
}

TEST(TablesDeTraduction, nameNoOtherOperatingSystem)
{
    // The search is case-sensitive, and the space after "Mac" keeps words such as "Machine" from
    // matching.
    const QString noms[] = {u"macOS"_s, u"Mac "_s, u"Finder"_s, u"Dock"_s, u"⌘"_s, u"Application Support"_s};
    for (LangueInterface langue : languesTraduites) {
        for (const PaireDeTraduction& ligne : Traductions::lignesDe(langue)) {
            for (const QString& nom : noms) {
                EXPECT_FALSE(texte(ligne.francais).contains(nom)) << texte(ligne.francais).toStdString();
                EXPECT_FALSE(texte(ligne.traduction).contains(nom)) << texte(ligne.traduction).toStdString();
            }
        }
    }
}
