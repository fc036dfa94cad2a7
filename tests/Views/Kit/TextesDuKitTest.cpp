// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Traductions/TablesDeTraduction.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>

// The kit's own texts, among them those chosen by a count (which no literal call to the
// translation shows), are in the four tables with a translation.
TEST(TheKitsTexts, areTranslatedInEveryInterfaceLanguage)
{
    const char16_t* textes[] = {
        u"%@ crédit",
        u"%@ crédits",
        u"%d crédit sera utilisé",
        u"%d crédits seront utilisés",
        u"Aucune couleur",
        u"Masquer ce bandeau",
        u"Pictavo",
        u"Solde de crédits",
        u"Votre solde : un crédit par photo analysée ou traduite. Cliquer ouvre votre compte.",
    };
    for (const auto langue :
        {LangueInterface::anglais, LangueInterface::allemand, LangueInterface::espagnol, LangueInterface::chinois}) {
        const auto lignes = Traductions::lignesDe(langue);
        for (const char16_t* texte : textes) {
            const std::u16string_view cle(texte);
            const auto ligne = std::find_if(
                lignes.begin(), lignes.end(), [cle](const PaireDeTraduction& p) { return p.francais == cle; });
            ASSERT_NE(lignes.end(), ligne)
                << rawValue(langue).toStdString() << ": " << QString::fromUtf16(texte).toStdString();
            EXPECT_FALSE(ligne->traduction.empty());
            // Placeholders kept: as many %@ and %d as the key.
            const QString t = QString::fromUtf16(ligne->traduction.data(), qsizetype(ligne->traduction.size()));
            const QString k = QString::fromUtf16(texte);
            EXPECT_EQ(k.count(QStringLiteral("%@")), t.count(QStringLiteral("%@")));
            EXPECT_EQ(k.count(QStringLiteral("%d")), t.count(QStringLiteral("%d")));
        }
    }
}
