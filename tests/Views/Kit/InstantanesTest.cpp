// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/support/Instantanes.h"
#include "Views/Kit/Base/Palette.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

// Saves a 20 by 10 widget in both appearances, then reads the two PNG files back from disk and
// compares their size and one pixel with the palette. The last check requires the application
// palette to be the light one set at the start.
TEST(TheSnapshotHelper, savesTheWidgetLightAndDarkAndKeepsTheCurrentPalette)
{
    AvecApparence depart(Apparence::claire);
    QWidget vue;
    vue.setAutoFillBackground(true);
    vue.resize(20, 10);
    const QString nom = QStringLiteral("TheSnapshotHelper");
    enregistrerInstantanes(vue, nom);

    const QString debut = dossierDesInstantanes() + QLatin1Char('/') + nom + suffixeDEchelle();
    const QImage clair(debut + QStringLiteral("-clair.png"));
    const QImage sombre(debut + QStringLiteral("-sombre.png"));
    // In the screen's pixels.
    const QSize pixels = QSize(20, 10) * vue.devicePixelRatio();
    // An image that fails to load has size 0 by 0, so these assertions stop the test before a
    // pixel is read.
    ASSERT_EQ(pixels, clair.size());
    ASSERT_EQ(pixels, sombre.size());
    EXPECT_TRUE(memeCouleur(Palette::couleur(CouleurDePalette::fond, Apparence::claire), clair.pixelColor(10, 5)));
    EXPECT_TRUE(memeCouleur(Palette::couleur(CouleurDePalette::fond, Apparence::sombre), sombre.pixelColor(10, 5)));
    EXPECT_EQ(Apparence::claire, apparenceDe(QApplication::palette()));
}
