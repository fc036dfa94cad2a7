// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Base/Logos.h"
#include "Views/support/Instantanes.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(AnImageFittedToAHeight, takesTheWidthOfItsProportionsAndDrawsCentred)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("deux-pour-un.png"));
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(QColor(200, 30, 30));
    ASSERT_TRUE(image.save(chemin));

    ImageALaHauteur vue(chemin, 20);
    EXPECT_EQ(QSize(40, 20), vue.size());
    EXPECT_EQ(QSize(40, 20), vue.sizeHint());
    const QImage rendue = rendu(vue);
    EXPECT_TRUE(memeCouleur(QColor(200, 30, 30), couleurA(rendue, 2, 2), 4));
    EXPECT_TRUE(memeCouleur(QColor(200, 30, 30), couleurA(rendue, 37, 17), 4));
}

TEST(TheLogos, keepTheArtworkProportionsAtAnyHeightAndOnlyTheLogoIsNamed)
{
    for (const qreal hauteur : {20.0, 48.0}) {
        LogoHorizontal logo(hauteur);
        Symbole symbole(hauteur);
        EXPECT_EQ(qRound(hauteur), logo.height());
        EXPECT_EQ(qRound(hauteur * 4), logo.width()); // the word-mark is four times as wide as high
        EXPECT_EQ(QSize(qRound(hauteur), qRound(hauteur)), symbole.size());
        // The mark is drawn: its green fills the middle of the symbol.
        EXPECT_TRUE(
            memeCouleur(QColor(15, 127, 18), couleurA(rendu(symbole), int(hauteur / 10), int(hauteur / 2)), 12));
        EXPECT_EQ(QStringLiteral("Pictavo"), logo.accessibleName());
        EXPECT_TRUE(symbole.accessibleName().isEmpty());
    }
    LogoHorizontal logo(40);
    enregistrerInstantanes(logo, QStringLiteral("LogoHorizontal"));
    Symbole symbole(40);
    enregistrerInstantanes(symbole, QStringLiteral("Symbole"));
}
