// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Tutoriel/PlacementDuTutoriel.h"

#include <gtest/gtest.h>

namespace {

using namespace PlacementDuTutoriel;

struct CasDeCarte {
    const char* nom;
    EtapeTutoriel etape;
    std::optional<QRectF> trou;
    std::optional<QRectF> cadreDeBarre;
    QSizeF taille;
    QPointF attendu;
};

TEST(TheCardPosition, followsTheTargetWithinTheMargins)
{
    const CasDeCarte cas[] = {
        // A tall element on the left: the card 12 points to its right, centred vertically.
        {"tall on the left", EtapeTutoriel::colonne, QRectF(10, 50, 200, 600), {}, {1100, 700}, {222, 242.5}},
        // A tall element on the right: the card 12 points to its left.
        {"tall on the right", EtapeTutoriel::panneau, QRectF(800, 50, 290, 600), {}, {1100, 700}, {458, 242.5}},
        // Short: below it, centred on it.
        {"short", EtapeTutoriel::grille, QRectF(300, 100, 200, 100), {}, {1100, 700}, {235, 212}},
        // Near the bottom: above it.
        {"near the bottom", EtapeTutoriel::aide, QRectF(20, 600, 200, 40), {}, {1100, 700}, {16, 373}},
        // Near the bottom of a low overlay: never higher than 16 points from the top.
        {"low overlay", EtapeTutoriel::aide, QRectF(20, 100, 200, 40), {}, {1100, 240}, {16, 16}},
        // No highlight: centred.
        {"centred", EtapeTutoriel::fenetreAnalyse, {}, {}, {1100, 700}, {385, 242.5}},
        // Narrower than 362 points: x stays 16.
        {"narrow", EtapeTutoriel::colonne, {}, {}, {300, 700}, {16, 242.5}},
        {"narrow below", EtapeTutoriel::grille, QRectF(100, 100, 100, 100), {}, {340, 700}, {16, 212}},
        // A bar step: 16 points from the top, centred on the bar's element.
        {"bar", EtapeTutoriel::importer, {}, QRectF(400, -40, 100, 30), {1100, 700}, {285, 16}},
        {"bar at the right edge", EtapeTutoriel::reglages, {}, QRectF(1050, -40, 40, 30), {1100, 700}, {754, 16}},
        {"bar at the left edge", EtapeTutoriel::importer, {}, QRectF(0, -40, 40, 30), {1100, 700}, {16, 16}},
        // A bar step whose element was not found: centred.
        {"bar without frame", EtapeTutoriel::tri, {}, {}, {1100, 700}, {385, 242.5}},
    };
    for (const CasDeCarte& c : cas) {
        const QPointF obtenu = positionDeLaCarte(c.etape, c.trou, c.cadreDeBarre, c.taille);
        EXPECT_DOUBLE_EQ(c.attendu.x(), obtenu.x()) << c.nom;
        EXPECT_DOUBLE_EQ(c.attendu.y(), obtenu.y()) << c.nom;
    }
}

TEST(TheHighlight, growsAUsableAnchorAndIgnoresTheBarSteps)
{
    const QSizeF taille(1000, 600);
    EXPECT_EQ(QRectF(6, 6, 208, 508), surbrillance(EtapeTutoriel::colonne, QRectF(10, 10, 200, 500), taille));
    const std::pair<std::optional<EtapeTutoriel>, std::optional<QRectF>> sans[] = {
        {std::nullopt, QRectF(10, 10, 200, 500)},
        {EtapeTutoriel::importer, QRectF(10, 10, 200, 500)},
        {EtapeTutoriel::recherche, QRectF(10, 10, 200, 500)},
        {EtapeTutoriel::colonne, std::nullopt},
        {EtapeTutoriel::colonne, QRectF(10, 10, 1, 500)},
        {EtapeTutoriel::colonne, QRectF(10, 10, 200, 1)},
        {EtapeTutoriel::colonne, QRectF(10, -100, 200, 100)},
        {EtapeTutoriel::colonne, QRectF(10, 600, 200, 100)},
    };
    for (const auto& [etape, ancre] : sans)
        EXPECT_FALSE(surbrillance(etape, ancre, taille).has_value());
}

TEST(TheDimming, leavesTheHighlightAsAHole)
{
    const QRectF trou(100, 100, 200, 100);
    const QPainterPath avecTrou = cheminDAssombrissement({800, 600}, trou);
    EXPECT_FALSE(avecTrou.contains(QPointF(200, 150)));
    EXPECT_TRUE(avecTrou.contains(QPointF(50, 50)));
    EXPECT_TRUE(avecTrou.contains(QPointF(700, 500)));
    EXPECT_TRUE(cheminDAssombrissement({800, 600}, std::nullopt).contains(QPointF(200, 150)));
}

TEST(ThePreviewScale, staysBetweenAThirdAndOne)
{
    for (const QSizeF apercu : {QSizeF(560, 560), QSizeF(600, 560), QSizeF(760, 600)}) {
        for (const QSizeF taille : {QSizeF(100, 100), QSizeF(800, 500), QSizeF(1400, 900), QSizeF(5000, 4000)}) {
            const double s = echelleDeLApercu(apercu, taille);
            EXPECT_GE(s, 0.3);
            EXPECT_LE(s, 1.0);
        }
    }
    EXPECT_DOUBLE_EQ(1.0, echelleDeLApercu({560, 560}, {5000, 4000}));
    EXPECT_DOUBLE_EQ(0.3, echelleDeLApercu({760, 600}, {100, 100}));
    // The height limits: (628 − 68) / 560.
    EXPECT_DOUBLE_EQ(0.5, echelleDeLApercu({560, 560}, {1400, 348}));
    // The width limits: (820 − 440) / 760.
    EXPECT_DOUBLE_EQ(0.5, echelleDeLApercu({760, 600}, {820, 900}));
}

} // namespace
