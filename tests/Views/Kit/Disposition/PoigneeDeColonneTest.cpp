// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Disposition/PoigneeDeColonne.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Disposition/VueDeGlissement.h"
#include "Views/support/Instantanes.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A handle in a window, 300 points from the window's left edge.
struct PoigneeEnFenetre {
    // `largeur` is the starting width and `origine` the one a double click puts back; the two
    // differ in some tests to tell them apart.
    PoigneeEnFenetre(double largeur, PoigneeDeColonne::Cote cote, double minimum, double maximum, double origine)
        : poignee(new PoigneeDeColonne(largeur, cote, minimum, maximum, origine, &fenetre))
    {
        fenetre.resize(600, 200);
        // With the handle at 300, a press at 304 falls 4 points inside its zone.
        poignee->setGeometry(300, 0, PoigneeDeColonne::largeurDeLaZone, 200);
        // Every emission is recorded, so the tests can tell a width that was written again from
        // one that was left alone.
        QObject::connect(poignee, &PoigneeDeColonne::largeurChangee, [this](double v) { ecrites.push_back(v); });
    }

    // A mouse event on the zone with the pointer at `x` in the window.
    void envoyer(QEvent::Type type, double x)
    {
        VueDeGlissement* zone = poignee->zone();
        const QPointF dansLaFenetre(x, 50);
        // The local, window and global positions all describe the same point, as in a real event.
        const QPointF local = zone->mapFrom(&fenetre, dansLaFenetre);
        // Qt names the button that caused the event here, none for a move, and the buttons still
        // held in the next argument. Every move therefore reports the left button as held, even
        // after a release, so a test that expects no drag relies on the zone's own state.
        const Qt::MouseButton bouton = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons enfonces = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent evenement(type, local, dansLaFenetre, zone->mapToGlobal(local), bouton, enfonces, {});
        // Delivered synchronously: the caller can check the result on its next line, and the event
        // may live on the stack.
        QCoreApplication::sendEvent(zone, &evenement);
    }

    // Declared before `poignee`, whose initialiser passes this window's address as the parent. As
    // the parent, the window also deletes the handle.
    QWidget fenetre;
    PoigneeDeColonne* poignee;
    std::vector<double> ecrites;
};

} // namespace

TEST(ADraggedWidth, roundsHalvesAwayFromZeroAndStaysWithinItsBounds)
{
    // The width is `depart` + `sens` × `deplacement`, rounded, then raised to the minimum, then
    // lowered to the maximum. That order decides the last case: 120 becomes 200, then 100; the
    // other way round would give 200.
    const struct {
        double depart, sens, deplacement, minimum, maximum, attendue;
    } cas[] = {
        {100, 1, 0.5, 0, 1000, 101}, {100, 1, 0.4, 0, 1000, 100}, {100, 1, -0.5, 0, 1000, 100}, // 99.5 rounds up to 100
        {100, 1, -0.6, 0, 1000, 99}, {0, 1, -0.5, -10, 10, -1}, // halves away from zero below zero too
        {100, -1, -10, 0, 1000, 110}, // a column on the right widens when the pointer moves left
        {100, -1, 10, 0, 1000, 90}, {100, 1, 500, 50, 300, 300}, // past the maximum
        {100, 1, -500, 50, 300, 50},                             // past the minimum
        {100, 1, 20, 200, 100, 100},                             // inverted bounds: the maximum wins, applied last
    };
    for (const auto& c : cas)
        EXPECT_EQ(c.attendue, largeurGlissee(c.depart, c.sens, c.deplacement, c.minimum, c.maximum))
            << c.depart << " " << c.sens << " " << c.deplacement;
}

TEST(AColumnHandle, resizesTheColumnInWholePointsWritingOnlyChanges)
{
    // Pressed at 304 with a width of 200, the column should be 200 + (x − 304) wide, rounded and
    // kept between 150 and 260.
    PoigneeEnFenetre f(200, PoigneeDeColonne::Cote::gauche, 150, 260, 220);
    f.envoyer(QEvent::MouseButtonPress, 304);
    ASSERT_TRUE(f.poignee->zone()->depart().has_value());
    f.envoyer(QEvent::MouseMove, 304.4); // under half a point: nothing written
    EXPECT_TRUE(f.ecrites.empty());
    // 210.5 rounds to 211, and the next move's 210.7 gives 211 again, so only one value is
    // recorded.
    f.envoyer(QEvent::MouseMove, 314.5);
    f.envoyer(QEvent::MouseMove, 314.7); // the same whole width
    EXPECT_EQ(std::vector<double>{211}, f.ecrites);
    // 296 is cut to 260, and so is the 346 of the next move.
    f.envoyer(QEvent::MouseMove, 400);
    f.envoyer(QEvent::MouseMove, 450); // further beyond the maximum: nothing more
    EXPECT_EQ((std::vector<double>{211, 260}), f.ecrites);
    EXPECT_EQ(260, f.poignee->largeur());
    f.envoyer(QEvent::MouseButtonRelease, 450);
    EXPECT_FALSE(f.poignee->zone()->depart().has_value());
    // A drag still under way would give −4, bounded to 150, and add a third entry.
    f.envoyer(QEvent::MouseMove, 100); // no drag after the release
    EXPECT_EQ(2u, f.ecrites.size());
}

TEST(AColumnHandle, onTheRightWidensItsColumnWhenMovedLeft)
{
    PoigneeEnFenetre f(200, PoigneeDeColonne::Cote::droite, 100, 400, 200);
    f.envoyer(QEvent::MouseButtonPress, 304);
    // The pointer goes 10 points left, which adds 10 to a column on the right: 200 + 10.
    f.envoyer(QEvent::MouseMove, 294);
    EXPECT_EQ(210, f.poignee->largeur());
}

TEST(AColumnHandle, keepsTheMinimumWhenTheMaximumIsBelowIt)
{
    PoigneeEnFenetre f(200, PoigneeDeColonne::Cote::gauche, 200, 100, 150);
    // Unlike `largeurGlissee` with inverted bounds, the handle raises the maximum to the minimum,
    // so the only width left is 200. The moves below ask for 236 and 146, both land on 200, and
    // nothing is written.
    EXPECT_EQ(200, f.poignee->zone()->maximum);
    f.envoyer(QEvent::MouseButtonPress, 304);
    f.envoyer(QEvent::MouseMove, 340);
    f.envoyer(QEvent::MouseMove, 250);
    EXPECT_TRUE(f.ecrites.empty());
    EXPECT_EQ(200, f.poignee->largeur());
}

TEST(AColumnHandle, putsTheStartingWidthBackOnADoubleClickWithoutBoundingIt)
{
    // The original width of 500 lies beyond the maximum of 260 on purpose, to show that the double
    // click does not bound it.
    PoigneeEnFenetre f(200, PoigneeDeColonne::Cote::gauche, 150, 260, 500);
    f.envoyer(QEvent::MouseButtonPress, 304);
    f.envoyer(QEvent::MouseButtonRelease, 304);
    // In Qt the second press of a double click arrives as this event type, not as another press.
    f.envoyer(QEvent::MouseButtonDblClick, 304);
    EXPECT_EQ(500, f.poignee->largeur());
    EXPECT_FALSE(f.poignee->zone()->depart().has_value()) << "the second click starts no drag";
    // Had the double click started a drag, this move would have bounded the width to 260.
    f.envoyer(QEvent::MouseMove, 320);
    EXPECT_EQ(500, f.poignee->largeur());
}

TEST(AColumnHandle, showsTheResizeCursorTheDividerAndItsGrip)
{
    PoigneeEnFenetre f(200, PoigneeDeColonne::Cote::gauche, 150, 260, 220);
    f.fenetre.show();
    EXPECT_EQ(Qt::SplitHCursor, f.poignee->zone()->cursor().shape());
    // The zone covers the whole handle, so the pointer can take it anywhere, not just on the grip.
    EXPECT_EQ(f.poignee->rect(), f.poignee->zone()->geometry());
    for (const Apparence apparence : {Apparence::claire, Apparence::sombre}) {
        AvecApparence dans(apparence);
        const QImage image = rendu(*f.poignee);
        // The handle is 200 points high: halfway down the probe meets the grip, near the top only
        // the divider line, and at the left edge the bare window.
        EXPECT_TRUE(memeCouleur(Palette::couleur(CouleurDePalette::poignee, apparence), couleurA(image, 4, 100)));
        EXPECT_TRUE(memeCouleur(Palette::couleur(CouleurDePalette::bordure, apparence), couleurA(image, 4, 10)));
        EXPECT_TRUE(memeCouleur(QApplication::palette().color(QPalette::Window), couleurA(image, 0, 100)))
            << "the grip is 5 points wide";
    }
    enregistrerInstantanes(*f.poignee, u"PoigneeDeColonne"_s);
}
