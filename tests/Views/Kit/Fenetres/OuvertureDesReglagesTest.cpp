// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Fenetres/OuvertureDesReglages.h"
#include "Views/Kit/Fenetres/AccrocheFenetre.h"
#include "Views/Kit/Fenetres/SeparerBarreEtContenu.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Checks the placement as a pure calculation, without any window: centre over the parent, go up by
// 6 % of the parent's height, then bring the result inside the screen's area.
TEST(TheSettingsPlacement, centresOverTheParentHigherAndInsideTheScreen)
{
    // The expected points rest on a size of 760 × 560: in the first case 600 − 380 = 220 and 500 −
    // 280 − 48 = 172. Changing the size means working them all out again.
    const QSize reglages = tailleDesReglages;
    const struct {
        const char* cas;
        QSize taille;
        QRect parent;
        // Without an area the point is left unbounded, even off every screen: 2000 − 380 = 1620
        // and −100 − 280 − 24 = −404.
        std::optional<QRect> zone;
        QPoint attendue;
    } cas[] = {
        // 1000 × 800 parent: centre (600, 500); 6 % of 800 is 48.
        {"one screen", reglages, {100, 100, 1000, 800}, QRect(0, 32, 1920, 1048), {220, 172}},
        // Centre (2800, 650), 6 % of 900 is 54: inside the second screen.
        {"a parent on the second screen", reglages, {2200, 200, 1200, 900}, QRect(1920, 0, 2560, 1440), {2420, 316}},
        {"a parent half off the right edge", reglages, {1500, 100, 1000, 800}, QRect(0, 32, 1920, 1048), {1160, 172}},
        {"a parent above the top", reglages, {100, -300, 1000, 400}, QRect(0, 32, 1920, 1048), {220, 32}},
        {"a parent below the bottom", reglages, {100, 900, 1000, 800}, QRect(0, 32, 1920, 1048), {220, 520}},
        // Too large: the right edge and the top edge stay on the area's.
        {"a window larger than the screen", {2000, 1200}, {0, 0, 1920, 1080}, QRect(0, 0, 1920, 1080), {-80, 0}},
        {"no screen", reglages, {1500, -300, 1000, 400}, std::nullopt, {1620, -404}},
    };
    for (const auto& c : cas)
        EXPECT_EQ(c.attendue, positionDesReglages(c.taille, c.parent, c.zone)) << c.cas;
}

namespace {

// A document window, a sheet on it, another window, a hidden one and the settings window.
class TheSettingsOpening : public ::testing::Test {
protected:
    TheSettingsOpening()
    {
        // Being window-modal with a parent is what makes this dialog a sheet on `document`.
        feuille.setWindowModality(Qt::WindowModal);
        // Shown because visibility counts in the choice of a parent: a hidden main window is
        // passed over.
        for (QWidget* fenetre : {&document, static_cast<QWidget*>(&feuille), &autre, &reglages})
            fenetre->show();
        cachee.hide();
        // The accessor returns a reference to a pointer that outlives the fixture; the opening
        // code finds the settings window through it.
        fenetreDesReglages() = &reglages;
    }
    ~TheSettingsOpening() override
    {
        // Both shared pointers are cleared, since the widgets they name die with the fixture and a
        // later test would otherwise reach destroyed windows.
        fenetreDesReglages() = nullptr;
        parentDesReglages() = nullptr;
    }

    QWidget document;
    // Declared after its parent, so destroyed first: it leaves `document`'s children before
    // `document` deletes those that remain.
    QDialog feuille{&document};
    QWidget autre;
    QWidget cachee;
    QWidget reglages;
};

} // namespace

TEST_F(TheSettingsOpening, choosesTheWindowTheUserWasWorkingIn)
{
    EXPECT_EQ(&document, parentDeLaFeuille(&feuille));
    EXPECT_EQ(nullptr, parentDeLaFeuille(&document));
    // The main window comes first, and a sheet stands for the window it is on. When the main
    // window is hidden or is the settings window itself, the key window is used; if that is the
    // settings window too, there is no parent.
    const struct {
        const char* cas;
        QWidget* principale;
        QWidget* cle;
        QWidget* attendu;
    } cas[] = {
        {"a plain window", &autre, &autre, &autre},
        {"the settings window itself", &reglages, &reglages, nullptr},
        {"settings main, another key", &reglages, &autre, &autre},
        {"a sheet key over its main window", &document, &feuille, &document},
        {"a sheet main and key", &feuille, &feuille, &document},
        {"a hidden main window", &cachee, &autre, &autre},
        {"no window", nullptr, nullptr, nullptr},
    };
    for (const auto& c : cas)
        EXPECT_EQ(c.attendu, choisirLeParentDesReglages(c.principale, c.cle)) << c.cas;
}

TEST_F(TheSettingsOpening, placesTheSettingsOverTheParentOnALaterTurn)
{
    reglages.resize(400, 300);
    autre.setGeometry(100, 100, 500, 400);
    QApplication::setActiveWindow(&autre);
    ASSERT_EQ(&autre, QApplication::activeWindow());
    const QPoint avant = reglages.frameGeometry().topLeft();

    QStringList ouvertures;
    // Opening is left to the closure, which gets the identifier. Here it only records it, as the
    // fixture has already shown the window.
    ouvrirReglages([&](const QString& identifiant) { ouvertures.append(identifiant); });
    EXPECT_EQ(QStringList{u"settings"_s}, ouvertures);
    EXPECT_EQ(&autre, parentDesReglages());
    EXPECT_EQ(avant, reglages.frameGeometry().topLeft()) << "placed once the window exists, not during the call";

    // Runs the placement that the call left for a later turn of the event loop.
    QCoreApplication::processEvents();
    // Frames rather than client areas are compared, so the title bars and borders count in the
    // centring.
    const QPoint attendue = positionDesReglages(
        reglages.frameGeometry().size(), autre.frameGeometry(), autre.screen()->availableGeometry());
    // To the device pixel: at a fractional point of a scaled screen, within one point.
    const int tolerance = reglages.devicePixelRatio() > 1 ? 1 : 0;
    EXPECT_LE((attendue - reglages.frameGeometry().topLeft()).manhattanLength(), tolerance)
        << attendue.x() << "," << attendue.y();
    EXPECT_TRUE(reglages.isVisible());
}

TEST_F(TheSettingsOpening, onlyShowsTheSettingsWithoutAParentAndDoesNothingWithoutThem)
{
    // Hidden first, so that being visible afterwards can only come from `placerReglages()`.
    reglages.hide();
    reglages.move(30, 20);
    const QPoint avant = reglages.frameGeometry().topLeft();
    // The settings window as its own parent counts as no parent: it is shown where it was, not
    // centred over itself.
    parentDesReglages() = &reglages;
    placerReglages();
    EXPECT_EQ(avant, reglages.frameGeometry().topLeft());
    EXPECT_TRUE(reglages.isVisible());

    fenetreDesReglages() = nullptr;
    // A valid parent is set, so the missing settings window is the only reason left for nothing to
    // move.
    parentDesReglages() = &autre;
    placerReglages(); // nothing to place
    EXPECT_EQ(avant, reglages.frameGeometry().topLeft());
}

TEST(AWindowHook, handsOverItsWindowOnEachArrivalInAnotherWindow)
{
    QList<QWidget*> recues;
    QWidget premiere;
    auto* accroche = new AccrocheFenetre([&](QWidget* fenetre) { recues.append(fenetre); });
    (new QVBoxLayout(&premiere))->addWidget(accroche);
    EXPECT_TRUE(recues.isEmpty()) << "not before it is in a shown window";
    premiere.show();
    EXPECT_EQ(QList<QWidget*>{&premiere}, recues);
    premiere.hide();
    premiere.show();
    EXPECT_EQ(1, recues.size()) << "the same window again calls nothing";

    QWidget seconde;
    seconde.show();
    // Qt leaves a widget hidden after `setParent`, so the hook arrives in the new window only with
    // the `show()` that follows.
    accroche->setParent(&seconde);
    accroche->show();
    EXPECT_EQ((QList<QWidget*>{&premiere, &seconde}), recues);

    QList<QWidget*> autres;
    accroche->setQuandAccrochee([&](QWidget* fenetre) { autres.append(fenetre); });
    EXPECT_TRUE(autres.isEmpty()) << "replacing the closure calls nothing";
    // Going back to a window seen earlier is an arrival again: the hook compares with the last
    // window, not with all those it has met. Only the new closure hears of it.
    accroche->setParent(&premiere);
    accroche->show();
    EXPECT_EQ(QList<QWidget*>{&premiere}, autres);
    EXPECT_EQ(QSize(0, 0), accroche->size());
}

TEST(ATitleBarSeparator, takesNoRoomAndLeavesTheWindowAsItIs)
{
    QWidget fenetre;
    auto* separateur = new SeparerBarreEtContenu;
    (new QVBoxLayout(&fenetre))->addWidget(separateur);
    // Read before the window is shown, so that a change made when the separator arrives in a shown
    // window would be caught.
    const Qt::WindowFlags avant = fenetre.windowFlags();
    fenetre.show();
    EXPECT_EQ(QSize(0, 0), separateur->size());
    EXPECT_EQ(avant, fenetre.windowFlags());
}
