// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Fenetres/PlaceDansLEcran.h"

#include <gtest/gtest.h>

namespace {

// A frame that the desktop's title bar took past the area comes back inside it, moved the least.
TEST(AFramedWindow, comesBackInsideTheAreaMovedTheLeast)
{
    const QRect zone(0, 0, 800, 500);
    const struct {
        const char* nom;
        QRect cadre;
        QPoint attendue;
    } cas[] = {
        {"inside already", QRect(20, 10, 760, 487), QPoint(20, 10)},
        {"its title bar above the top", QRect(21, -10, 760, 497), QPoint(21, 0)},
        {"past the bottom", QRect(0, 10, 800, 510), QPoint(0, 0)},
        {"past the right and the bottom", QRect(100, 100, 760, 450), QPoint(40, 50)},
        {"larger than the area: left and top win", QRect(-30, -30, 900, 600), QPoint(0, 0)},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(PlaceDansLEcran::dansLaZone(c.cadre, zone), c.attendue);
    }
    EXPECT_EQ(PlaceDansLEcran::dansLaZone(QRect(0, 0, 100, 100), QRect(1600, 40, 1280, 984)), QPoint(1600, 40))
        << "an area that does not start at the origin";
}

} // namespace
