// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Base/StylesDeTexte.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

// Checks that the font of a text style is scaled from a base font and keeps that font's unit,
// points or pixels. Without a base, size and family come from the application's font, and the
// weight from the style unless the caller passes one.
TEST(TheTextStyles, scaleFromTheBaseFontInPointsOrPixels)
{
    QFont points;
    points.setPointSizeF(13);
    QFont pixels;
    pixels.setPixelSize(26);
    // The pixel base, 26, is twice the point base, 13, so each pixel size is twice its point size:
    // title gives 22 and 44.
    const struct {
        StyleDeTexte style;
        double points;
        int pixels;
    } cas[] = {
        {StyleDeTexte::largeTitle, 26, 52},
        {StyleDeTexte::title, 22, 44},
        {StyleDeTexte::title3, 15, 30},
        {StyleDeTexte::body, 13, 26},
        {StyleDeTexte::callout, 12, 24},
        {StyleDeTexte::caption, 10, 20},
        {StyleDeTexte::caption2, 10, 20},
    };
    for (const auto& c : cas) {
        EXPECT_DOUBLE_EQ(c.points, policeDepuis(points, c.style).pointSizeF());
        EXPECT_EQ(c.pixels, policeDepuis(pixels, c.style).pixelSize());
    }
}

TEST(TheTextStyles, takeTheStyleWeightUnlessOneIsGiven)
{
    EXPECT_EQ(QFont::DemiBold, police(StyleDeTexte::headline).weight());
    EXPECT_EQ(QFont::Normal, police(StyleDeTexte::caption).weight());
    EXPECT_EQ(QFont::DemiBold, police(StyleDeTexte::caption2, QFont::DemiBold).weight());
    EXPECT_EQ(QGuiApplication::font().pointSizeF(), police(StyleDeTexte::body).pointSizeF());
    EXPECT_EQ(QGuiApplication::font().family(), police(StyleDeTexte::title).family());
}
