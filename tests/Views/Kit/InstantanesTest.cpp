// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/support/Instantanes.h"
#include "Views/Kit/Palette.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

TEST(TheSnapshotHelper, savesTheWidgetLightAndDarkAndKeepsTheCurrentPalette)
{
    AvecApparence depart(Apparence::claire);
    QWidget vue;
    vue.setAutoFillBackground(true);
    vue.resize(20, 10);
    const QString nom = QStringLiteral("TheSnapshotHelper");
    enregistrerInstantanes(vue, nom);

    const QImage clair(dossierDesInstantanes() + QLatin1Char('/') + nom + QStringLiteral("-clair.png"));
    const QImage sombre(dossierDesInstantanes() + QLatin1Char('/') + nom + QStringLiteral("-sombre.png"));
    ASSERT_EQ(QSize(20, 10), clair.size());
    ASSERT_EQ(QSize(20, 10), sombre.size());
    EXPECT_TRUE(memeCouleur(Palette::couleur(CouleurDePalette::fond, Apparence::claire), clair.pixelColor(10, 5)));
    EXPECT_TRUE(memeCouleur(Palette::couleur(CouleurDePalette::fond, Apparence::sombre), sombre.pixelColor(10, 5)));
    EXPECT_EQ(Apparence::claire, apparenceDe(QApplication::palette()));
}
